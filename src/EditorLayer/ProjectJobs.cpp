#include "EditorLayer/ProjectJobs.h"

#include "Vorna/Utilities/FileSystem.h"
#include "Vorna/Utilities/StringUtils.h"

#include <fmt/format.h>
#include <yaml-cpp/yaml.h>

#include <exception>
#include <sstream>
#include <system_error>
#include <utility>
#include <vector>

namespace Vorna {

namespace fs = std::filesystem;

namespace {

ProjectJobResult Failure(std::string message)
{
	return { .Success = false, .Message = std::move(message) };
}

// A folder beside `target` for work in progress, named so that no user folder is hit.
fs::path StagingSibling(const fs::path& target)
{
	const fs::path temporary = FileSystem::CreateTemporarySibling(target);
	std::error_code error;
	fs::remove(temporary, error);
	return temporary;
}

// The folder that holds the archive's project file: the unpacked folder itself or its one
// sub-folder that has one. Empty when there is none.
fs::path FindUnpackedProject(const fs::path& unpacked, fs::path& projectFile)
{
	auto findProjectFile = [&](const fs::path& folder) {
		std::error_code error;
		for (const fs::directory_entry& entry : fs::directory_iterator(folder, error))
		{
			if (entry.is_regular_file() && entry.path().extension() == ".vproj")
			{
				projectFile = entry.path();
				return true;
			}
		}
		return false;
	};
	if (findProjectFile(unpacked))
		return unpacked;
	std::error_code error;
	for (const fs::directory_entry& entry : fs::directory_iterator(unpacked, error))
	{
		if (entry.is_directory() && !entry.is_symlink() && findProjectFile(entry.path()))
			return entry.path();
	}
	return {};
}

bool LeavesFolder(std::string_view name)
{
	if (name.empty() || name.front() == '/' || name.front() == '\\')
		return true;
	size_t start = 0;
	while (start <= name.size())
	{
		const size_t end = name.find_first_of("/\\", start);
		const std::string_view component = name.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
		if (component == "..")
			return true;
		if (end == std::string_view::npos)
			break;
		start = end + 1;
	}
	return false;
}

} // namespace

ProjectJob::~ProjectJob()
{
	Wait();
}

void ProjectJob::Wait()
{
	if (m_Thread.joinable())
		m_Thread.join();
}

ProjectJobResult ProjectJob::TakeResult()
{
	return std::exchange(m_Result, {});
}

std::unique_ptr<ProjectJob> ProjectJob::Run(Work work)
{
	std::unique_ptr<ProjectJob> job(new ProjectJob());
	ProjectJob* self = job.get();
	self->m_Thread = std::thread([self, work = std::move(work)] {
		try
		{
			self->m_Result = work(*self->m_Progress);
		}
		catch (const std::exception& exception)
		{
			self->m_Result = Failure(exception.what());
		}
		self->m_Progress->Fraction.store(1.0f, std::memory_order_release);
		self->m_Finished.store(true, std::memory_order_release);
	});
	return job;
}

std::unique_ptr<ProjectJob> ProjectJob::Failed(std::string message)
{
	std::unique_ptr<ProjectJob> job(new ProjectJob());
	job->m_Result = Failure(std::move(message));
	job->m_Finished.store(true, std::memory_order_release);
	return job;
}

bool RenameProjectInFile(const fs::path& path, const std::string& name)
{
	const std::optional<std::string> text = FileSystem::ReadTextFile(path);
	if (!text)
		return false;
	// Only the name line changes, so the rest of the file keeps its layout and comments.
	YAML::Emitter scalar;
	scalar << name;
	std::istringstream lines(*text);
	std::string line;
	std::string rewritten;
	bool inProject = false;
	bool renamed = false;
	while (std::getline(lines, line))
	{
		if (!line.empty() && line.front() != ' ')
			inProject = line.rfind("Project:", 0) == 0;
		else if (inProject && !renamed && line.rfind("  Name:", 0) == 0)
		{
			line = fmt::format("  Name: {}", scalar.c_str());
			renamed = true;
		}
		rewritten += line;
		rewritten += '\n';
	}
	return renamed && FileSystem::WriteBytes(path, rewritten.data(), rewritten.size());
}

std::string FindUnsafeArchiveEntry(const fs::path& archive, std::string& error)
{
	// The names alone, one a line, and the long form, whose first column is the entry's mode:
	// permissions, version, system, size, kind, method, date, time, name.
	const FileSystem::CommandResult names = FileSystem::RunCommandCapture({ "unzip", "-Z1", archive.string() });
	const FileSystem::CommandResult modes = FileSystem::RunCommandCapture({ "unzip", "-Z", "-T", archive.string() });
	if (names.Status != 0 || modes.Status != 0)
	{
		error = fmt::format("Could not read the archive '{}'.", archive.string());
		return {};
	}
	std::istringstream nameLines(names.Output);
	for (std::string name; std::getline(nameLines, name);)
	{
		if (LeavesFolder(name))
			return name;
	}
	std::istringstream modeLines(modes.Output);
	for (std::string line; std::getline(modeLines, line);)
	{
		// A link is refused whatever it points at: unzip would write later entries through it.
		if (line.size() < 10 || line.front() != 'l')
			continue;
		std::istringstream fields(line);
		std::string field;
		for (int index = 0; index < 8 && fields >> field; ++index)
		{
		}
		std::string name;
		std::getline(fields >> std::ws, name);
		return name.empty() ? line : name;
	}
	return {};
}

std::unique_ptr<ProjectJob> StartSaveProjectAsJob(const fs::path& sourceDirectory, const std::string& projectFileName,
	const fs::path& destinationDirectory, const std::string& newName)
{
	std::error_code error;
	if (!fs::is_directory(sourceDirectory, error))
		return ProjectJob::Failed(fmt::format("Source project directory does not exist: {}", sourceDirectory.string()));
	if (destinationDirectory.empty())
		return ProjectJob::Failed("Destination project directory must not be empty.");
	if (fs::symlink_status(destinationDirectory, error).type() != fs::file_type::not_found)
		return ProjectJob::Failed(fmt::format("Destination already exists: {}", destinationDirectory.string()));

	return ProjectJob::Run([=](ProjectJobProgress& progress) {
		// Copied beside the destination first, so a failed copy never leaves a half project there.
		std::error_code copyError;
		fs::create_directories(destinationDirectory.parent_path(), copyError);
		const fs::path staging = StagingSibling(destinationDirectory);
		fs::copy(sourceDirectory, staging, fs::copy_options::recursive | fs::copy_options::copy_symlinks, copyError);
		progress.Fraction.store(0.8f, std::memory_order_release);
		const fs::path projectFile = staging / (newName + ".vproj");
		if (!copyError && projectFileName != projectFile.filename())
			fs::rename(staging / projectFileName, projectFile, copyError);
		if (!copyError && !RenameProjectInFile(projectFile, newName))
			copyError = std::make_error_code(std::errc::io_error);
		if (!copyError)
			fs::rename(staging, destinationDirectory, copyError);
		if (copyError)
		{
			std::error_code ignored;
			fs::remove_all(staging, ignored);
			return Failure(fmt::format("Could not copy the project to '{}': {}", destinationDirectory.string(), copyError.message()));
		}
		return ProjectJobResult { .Success = true, .Path = destinationDirectory / projectFile.filename(), .Name = newName };
	});
}

std::unique_ptr<ProjectJob> StartExportProjectJob(const fs::path& projectDirectory, const std::string& projectName, const fs::path& outputZipPath)
{
	std::error_code error;
	if (!fs::is_directory(projectDirectory, error))
		return ProjectJob::Failed(fmt::format("Project directory does not exist: {}", projectDirectory.string()));
	if (outputZipPath.empty())
		return ProjectJob::Failed("Output zip path must not be empty.");

	return ProjectJob::Run([=](ProjectJobProgress&) {
		if (!FileSystem::CreateZip(projectDirectory, outputZipPath))
			return Failure(fmt::format("Could not write the archive '{}' of project '{}'.", outputZipPath.string(), projectName));
		return ProjectJobResult { .Success = true, .Path = outputZipPath };
	});
}

std::unique_ptr<ProjectJob> StartImportProjectJob(const fs::path& archive, const std::string& name, const fs::path& folder)
{
	std::error_code error;
	const fs::path destination = folder / name;
	if (!fs::is_regular_file(archive, error))
		return ProjectJob::Failed(fmt::format("Archive does not exist: {}", archive.string()));
	if (folder.empty())
		return ProjectJob::Failed("Destination folder must not be empty.");
	// The name becomes a folder name: one with a separator or a parent step would leave `folder`.
	if (!Utils::String::IsValidProjectName(name))
		return ProjectJob::Failed(fmt::format("Invalid project name: '{}'", name));
	if (fs::symlink_status(destination, error).type() != fs::file_type::not_found)
		return ProjectJob::Failed(fmt::format("Destination already exists: {}", destination.string()));

	return ProjectJob::Run([=](ProjectJobProgress& progress) {
		std::string listError;
		if (const std::string unsafe = FindUnsafeArchiveEntry(archive, listError); !unsafe.empty())
			return Failure(fmt::format("The archive entry '{}' would land outside the destination.", unsafe));
		if (!listError.empty())
			return Failure(listError);
		progress.Fraction.store(0.2f, std::memory_order_release);

		std::error_code fileError;
		fs::create_directories(folder, fileError);
		const fs::path staging = StagingSibling(destination);
		auto fail = [&](std::string message) {
			std::error_code ignored;
			fs::remove_all(staging, ignored);
			return Failure(std::move(message));
		};
		if (!FileSystem::ExtractZip(archive, staging))
			return fail(fmt::format("Could not unpack the archive '{}'.", archive.string()));
		progress.Fraction.store(0.8f, std::memory_order_release);

		fs::path projectFile;
		const fs::path project = FindUnpackedProject(staging, projectFile);
		if (project.empty())
			return fail("The archive holds no project file.");
		const fs::path renamedFile = project / (name + ".vproj");
		if (projectFile != renamedFile)
			fs::rename(projectFile, renamedFile, fileError);
		if (fileError || !RenameProjectInFile(renamedFile, name))
			return fail(fmt::format("Could not rename the project file '{}'.", projectFile.filename().string()));
		fs::rename(project, destination, fileError);
		if (fileError)
			return fail(fmt::format("Could not move the project to '{}': {}", destination.string(), fileError.message()));
		fs::remove_all(staging, fileError);
		return ProjectJobResult { .Success = true, .Path = destination / renamedFile.filename(), .Name = name };
	});
}

} // namespace Vorna
