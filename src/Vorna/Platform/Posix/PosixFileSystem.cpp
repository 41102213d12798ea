#include "Vorna/Utilities/FileSystem.h"

#include "Vorna/Core/Log.h"
#include "Vorna/Platform/Platform.h"
#include "Vorna/Platform/ProcessHelper.h"
#include "Vorna/Utilities/AtomicFileWrite.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Vorna {

namespace fs = std::filesystem;

namespace {

bool ReadAll(int descriptor, byte* data, uint64_t size)
{
	while (size > 0)
	{
		const ssize_t read = ::read(descriptor, data, size);
		if (read < 0 && errno == EINTR)
			continue;
		if (read <= 0)
			return false;
		data += read;
		size -= uint64_t(read);
	}
	return true;
}

// $<variable>/PindoEngine, else $HOME/<homeFolder>/PindoEngine, else the private temporary
// storage (a shared /tmp folder could be planted by another user). Created when missing.
fs::path ComputeUserFolder(const char* variable, const char* homeFolder)
{
	fs::path folder;
	if (const std::string value = Platform::GetEnvironmentVariable(variable); !value.empty())
		folder = fs::path(value) / "PindoEngine";
	else if (const std::string home = Platform::GetEnvironmentVariable("HOME"); !home.empty())
		folder = fs::path(home) / homeFolder / "PindoEngine";
	else
		return FileSystem::GetTempStoragePath();

	fs::create_directories(folder);
	return folder;
}

// The documents folder named by one line of user-dirs.dirs; empty when the line names none.
fs::path ParseDocumentsLine(std::string_view line, const fs::path& home)
{
	static constexpr std::string_view Key = "XDG_DOCUMENTS_DIR=";
	if (!line.starts_with(Key))
		return {};
	std::string_view value = line.substr(Key.size());
	if (value.size() >= 2 && value.front() == '"' && value.back() == '"')
		value = value.substr(1, value.size() - 2);

	if (value == "$HOME")
		return home;
	if (value.starts_with("$HOME/"))
		return home / value.substr(6);
	if (value.starts_with('/'))
		return fs::path(value);
	return {};
}

// Runs a program with its arguments (no shell) and returns its exit code, or -1 when it could
// not be started. Its output is collected and dropped.
int32_t RunProgram(const std::string& program, std::vector<std::string> arguments, const fs::path& workingDirectory = {})
{
	ProcessInfo info;
	info.FilePath = program;
	info.Arguments = std::move(arguments);
	info.WorkingDirectory = workingDirectory;
	info.RedirectOutput = true;
	const UUID process = ProcessHelper::StartProcess(info);
	if (process == 0)
		return -1;
	return ProcessHelper::WaitProcess(process).ExitCode;
}

} // namespace

FileSystem::FileAccessStatus FileSystem::TryOpenFile(const fs::path& path)
{
	if (access(path.c_str(), F_OK) == 0)
		return FileAccessStatus::Ok;
	switch (errno)
	{
		case ENOENT:
		case ENOTDIR: return FileAccessStatus::NotFound;
		case EPERM:
		case EACCES: return FileAccessStatus::Denied;
		default: return FileAccessStatus::Failed;
	}
}

fs::path FileSystem::CreateTemporarySibling(const fs::path& target)
{
	const ReplacementFile file = CreateReplacementFile(target);
	if (file.Error)
		VN_CORE_WARN_TAG("FileSystem", "Could not create a file beside {}: {}", target.string(), file.Error.message());
	return file.Path;
}

bool FileSystem::ReplaceWithTemporary(const fs::path& temporary, const fs::path& target)
{
	const std::error_code error = CommitReplacementFile(temporary, target);
	if (error)
		VN_CORE_WARN_TAG("FileSystem", "Could not replace {}: {}", target.string(), error.message());
	return !error;
}

bool FileSystem::WriteBytes(const fs::path& path, const void* data, uint64_t size)
{
	const std::error_code error = WriteFileAtomically(path, std::string_view(static_cast<const char*>(data), size), MissingFolders::Fail);
	if (error)
		VN_CORE_WARN_TAG("FileSystem", "Failed to write {}: {}", path.string(), error.message());
	return !error;
}

bool FileSystem::WriteBytes(const fs::path& path, Buffer buffer)
{
	return WriteBytes(path, buffer.Data, buffer.Size);
}

std::optional<std::string> FileSystem::ReadTextFile(const fs::path& path)
{
	std::error_code error;
	if (!fs::is_regular_file(path, error))
		return std::nullopt;
	std::ifstream stream(path, std::ios::binary);
	if (!stream)
		return std::nullopt;
	std::string text{ std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>() };
	if (stream.bad())
		return std::nullopt;
	return text;
}

Buffer FileSystem::ReadBytes(const fs::path& path)
{
	const int descriptor = open(path.c_str(), O_RDONLY | O_CLOEXEC);
	if (descriptor < 0)
		return {};

	Buffer buffer;
	struct stat status{};
	if (fstat(descriptor, &status) == 0 && S_ISREG(status.st_mode))
	{
		buffer.Allocate(uint64_t(status.st_size));
		if (!ReadAll(descriptor, buffer.Data, buffer.Size))
		{
			VN_CORE_WARN_TAG("FileSystem", "Failed to read {}: {}", path.string(), std::strerror(errno));
			buffer.Release();
		}
	}
	close(descriptor);
	return buffer;
}

fs::path FileSystem::GetPersistentStoragePath()
{
	static const fs::path s_Path = ComputeUserFolder("XDG_CONFIG_HOME", ".config");
	return s_Path;
}

fs::path FileSystem::GetCachePath()
{
	static const fs::path s_Path = ComputeUserFolder("XDG_CACHE_HOME", ".cache");
	return s_Path;
}

fs::path FileSystem::GetUserDirectory()
{
	return Platform::GetEnvironmentVariable("HOME");
}

fs::path FileSystem::GetUserDocumentsDirectory()
{
	const fs::path home = GetUserDirectory();
	if (home.empty())
		return {};

	const std::string configHome = Platform::GetEnvironmentVariable("XDG_CONFIG_HOME");
	const fs::path settings = configHome.empty() ? home / ".config" / "user-dirs.dirs" : fs::path(configHome) / "user-dirs.dirs";
	std::ifstream file(settings);
	for (std::string line; std::getline(file, line);)
	{
		if (fs::path documents = ParseDocumentsLine(line, home); !documents.empty())
			return documents;
	}
	return home / "Documents";
}

fs::path FileSystem::GetDefaultProjectsDirectory()
{
	const fs::path documents = GetUserDocumentsDirectory();
	return documents.empty() ? fs::path() : documents / "PindoEngine" / "Projects";
}

fs::path FileSystem::GetExePath()
{
	return fs::canonical("/proc/self/exe");
}

bool FileSystem::ShowFileInExplorer(const fs::path& path)
{
	std::error_code error;
	const fs::path canonical = fs::canonical(path, error);
	if (error || !Exists(canonical))
		return false;

	return ProcessHelper::ShellLaunch(canonical.parent_path().string()) != -1;
}

bool FileSystem::OpenDirectoryInExplorer(const fs::path& path)
{
	return ShowFileInExplorer(path);
}

bool FileSystem::ExtractZip(const fs::path& archive, const fs::path& destination)
{
	fs::create_directories(destination);
	const int32_t exitCode = RunProgram("unzip", { "-o", archive.string(), "-d", destination.string() });
	// unzip exits with 1 when it only warned.
	if (exitCode == 0 || exitCode == 1)
		return true;
	VN_CORE_WARN("FileSystem::ExtractZip failed on this platform (exit code {}), zip: {}, dest: {}", exitCode, archive.string(), destination.string());
	return false;
}

bool FileSystem::CreateZip(const fs::path& sourceFolder, const fs::path& archive)
{
	if (sourceFolder.empty() || !IsDirectory(sourceFolder))
		return false;

	const fs::path folder = sourceFolder.has_filename() ? sourceFolder : sourceFolder.parent_path();
	const fs::path archivePath = folder.parent_path() / archive; // a relative archive lies beside the folder
	std::error_code error;
	if (archivePath.has_parent_path())
		fs::create_directories(archivePath.parent_path(), error);

	// zip adds to an archive that exists, so a new one is made beside it and then replaces it.
	const fs::path temporary = CreateTemporarySibling(archivePath);
	fs::remove(temporary, error);
	const bool zipped = !temporary.empty()
		&& RunProgram("zip", { "-r", "-q", temporary.string(), folder.filename().string() }, folder.parent_path()) == 0
		&& Exists(temporary);
	if (zipped && ReplaceWithTemporary(temporary, archivePath))
		return true;

	if (!temporary.empty())
		fs::remove(temporary, error);
	VN_CORE_WARN("FileSystem::CreateZip failed on this platform, src: {}, out: {}", sourceFolder.string(), archive.string());
	return false;
}

FileSystem::CommandResult FileSystem::RunCommandCapture(const std::vector<std::string>& arguments)
{
	if (arguments.empty())
		return { -1, "Failed to start process." };

	ProcessInfo info;
	info.FilePath = arguments.front();
	info.Arguments.assign(arguments.begin() + 1, arguments.end());
	info.RedirectOutput = true;
	const UUID process = ProcessHelper::StartProcess(info);
	if (process == 0)
		return { -1, "Failed to start process." };

	ProcessResult result = ProcessHelper::WaitProcess(process);
	return { result.ExitCode, std::move(result.Output) };
}

} // namespace Vorna
