#include "Vorna/Utilities/FileSystem.h"

#include "Vorna/Core/Assert.h"
#include "Vorna/Core/Log.h"
#include "Vorna/Platform/Platform.h"
#include "Vorna/Platform/ProcessHelper.h"

#include <fmt/format.h>
#include <spdlog/logger.h>

#include <chrono>
#include <thread>

#include <sys/stat.h>
#include <unistd.h>

namespace Vorna {

namespace fs = std::filesystem;

namespace {

// File operations report their failures on the editor application logger, unfiltered by tags,
// so the user sees them in the console.
void LogFileError(std::string_view what, const std::exception& exception)
{
	if (const auto& logger = Log::GetEditorAppLogger())
		logger->error("{}: {}", what, exception.what());
}

// Creates the folder when missing, then accepts it only when it is a real directory (not a link)
// owned by this user and closed to everyone else.
bool EnsurePrivateDirectory(const fs::path& directory)
{
	std::error_code error;
	fs::create_directories(directory.parent_path(), error);
	if (mkdir(directory.c_str(), 0700) != 0 && errno != EEXIST)
		return false;

	struct stat status{};
	if (lstat(directory.c_str(), &status) != 0)
		return false;
	if (!S_ISDIR(status.st_mode) || status.st_uid != getuid())
		return false;
	if ((status.st_mode & 077) != 0 && chmod(directory.c_str(), 0700) != 0)
		return false;
	return true;
}

fs::path StateHomeFallback()
{
	fs::path stateHome = Platform::GetEnvironmentVariable("XDG_STATE_HOME");
	if (stateHome.empty())
	{
		const std::string home = Platform::GetEnvironmentVariable("HOME");
		stateHome = home.empty() ? fs::path("/tmp") : fs::path(home) / ".local" / "state";
	}
	return stateHome / "PindoEngine";
}

fs::path ComputeTempStoragePath()
{
	std::error_code error;
	fs::path systemTemp = fs::temp_directory_path(error);
	if (error)
		systemTemp = "/tmp";

	const fs::path shared = systemTemp / fmt::format("PindoEngine-{}", getuid());
	if (EnsurePrivateDirectory(shared))
		return shared;

	const fs::path fallback = StateHomeFallback();
	EnsurePrivateDirectory(fallback);
	return fallback;
}

// The engine root by the rules of GetEngineRoot; empty when none of its folders exists.
fs::path FindEngineRoot()
{
	const std::string overrideDirectory = Platform::GetEnvironmentVariable("OVERRIDE_SOLUTION_DIR");
	if (!overrideDirectory.empty())
		return fs::path(overrideDirectory) / "PindoEditor";

	const fs::path exeFolder = FileSystem::GetExePath().parent_path();
	const fs::path bundleData = exeFolder.parent_path() / "Resources" / "Data";
	if (FileSystem::Exists(bundleData))
		return bundleData;

	const fs::path besideExe = exeFolder / "Data";
	return FileSystem::Exists(besideExe) ? besideExe : fs::path();
}

fs::path ComputeEngineRoot()
{
	fs::path root = FindEngineRoot();
	VN_CORE_VERIFY(!root.empty(), "FileSystem::GetEngineRoot - no valid engine root found!");
	return root;
}

// A directory entry's own kind; links are not followed.
fs::file_type EntryType(const fs::directory_entry& entry, std::error_code& error)
{
	return entry.symlink_status(error).type();
}

// Puts a copy of the link itself (not what it points to) at `target`, replacing what is there.
void CopyLinkItself(const fs::path& link, const fs::path& target)
{
	if (fs::exists(fs::symlink_status(target)))
		fs::remove(target);
	fs::copy_symlink(link, target);
}

} // namespace

fs::path FileSystem::GetWorkingDirectory()
{
	return fs::current_path();
}

void FileSystem::SetWorkingDirectory(const fs::path& path)
{
	fs::current_path(path);
}

bool FileSystem::CreateDirectory(const fs::path& directory)
{
	return fs::create_directories(directory);
}

bool FileSystem::Exists(const fs::path& path)
{
	std::error_code error;
	return fs::exists(path, error);
}

bool FileSystem::IsDirectory(const fs::path& path)
{
	std::error_code error;
	return fs::is_directory(path, error);
}

bool FileSystem::IsNewer(const fs::path& a, const fs::path& b)
{
	return fs::last_write_time(a) > fs::last_write_time(b);
}

bool FileSystem::Move(const fs::path& oldPath, const fs::path& newPath)
{
	if (Exists(newPath))
		return false;
	try
	{
		fs::rename(oldPath, newPath);
		return true;
	}
	catch (const fs::filesystem_error& exception)
	{
		LogFileError("Failed to move file", exception);
		return false;
	}
}

bool FileSystem::Rename(const fs::path& oldPath, const fs::path& newPath)
{
	return Move(oldPath, newPath);
}

bool FileSystem::MoveFile(const fs::path& file, const fs::path& folder)
{
	return Move(file, folder / file.filename());
}

bool FileSystem::CopyFile(const fs::path& file, const fs::path& folder)
{
	return Copy(file, folder / file.filename());
}

bool FileSystem::Copy(const fs::path& source, const fs::path& destination)
{
	if (Exists(destination))
		return false;
	try
	{
		fs::copy(source, destination, fs::copy_options::recursive | fs::copy_options::copy_symlinks);
		return true;
	}
	catch (const fs::filesystem_error& exception)
	{
		LogFileError("Failed to copy file/directory", exception);
		return false;
	}
}

bool FileSystem::RenameFilename(const fs::path& path, const std::string& newName)
{
	return Move(path, path.parent_path() / (newName + path.extension().string()));
}

bool FileSystem::DeleteFile(const fs::path& path)
{
	if (!Exists(path))
		return false;
	try
	{
		if (IsDirectory(path))
			return fs::remove_all(path) > 0;
		return fs::remove(path);
	}
	catch (const fs::filesystem_error& exception)
	{
		LogFileError("Failed to delete file/directory", exception);
		return false;
	}
}

bool FileSystem::CopyDirectory(const fs::path& source, const fs::path& destination,
	const std::function<bool(const fs::path&)>& filter, std::string* error)
{
	auto fail = [error](std::string text) {
		if (error)
			*error = std::move(text);
		return false;
	};

	if (!IsDirectory(source))
		return fail(fmt::format("Source directory does not exist: {}", source.string()));

	std::error_code systemError;
	fs::create_directories(destination, systemError);
	if (systemError)
		return fail(fmt::format("Failed to create '{}': {}", destination.string(), systemError.message()));

	try
	{
		// The walk does not follow links to folders, and links are copied as links below, so
		// nothing outside `source` is ever read.
		fs::recursive_directory_iterator walk(source, fs::directory_options::skip_permission_denied);
		for (auto it = fs::begin(walk); it != fs::end(walk); ++it)
		{
			const fs::directory_entry& entry = *it;
			const fs::path relative = entry.path().lexically_relative(source);
			const fs::file_type type = EntryType(entry, systemError);
			if (filter && filter(relative))
			{
				if (type == fs::file_type::directory)
					it.disable_recursion_pending();
				continue;
			}

			const fs::path target = destination / relative;
			if (type == fs::file_type::directory)
			{
				fs::create_directories(target, systemError);
				continue;
			}
			if (type != fs::file_type::regular && type != fs::file_type::symlink)
				continue;

			try
			{
				fs::create_directories(target.parent_path());
				if (type == fs::file_type::symlink)
					CopyLinkItself(entry.path(), target);
				else
					fs::copy_file(entry.path(), target, fs::copy_options::overwrite_existing);
			}
			catch (const fs::filesystem_error& exception)
			{
				return fail(fmt::format("Failed to copy '{}' -> '{}': {}", entry.path().string(), target.string(), exception.code().message()));
			}
		}
	}
	catch (const std::exception& exception)
	{
		return fail(fmt::format("Filesystem error: {}", exception.what()));
	}
	return true;
}

FileSystem::FileAccessStatus FileSystem::TryOpenFileAndWait(const fs::path& path, uint64_t milliseconds)
{
	const FileAccessStatus status = TryOpenFile(path);
	if (status != FileAccessStatus::Denied || milliseconds == 0)
		return status;
	std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
	return TryOpenFile(path);
}

uint64_t FileSystem::GetLastWriteTime(const fs::path& path)
{
	if (path.filename().empty() || !Exists(path))
		return 0;

	if (TryOpenFileAndWait(path, 100) != FileAccessStatus::Ok)
	{
		VN_CORE_ERROR("FileSystem::GetLastWriteTime - could not open file: {}", path.string());
		return 0;
	}

	struct stat status{};
	if (stat(path.c_str(), &status) != 0)
		return 0;
	return uint64_t(status.st_mtim.tv_sec);
}

bool FileSystem::OpenExternally(const fs::path& path)
{
	std::error_code error;
	const fs::path canonical = fs::canonical(path, error);
	if (error || !Exists(canonical))
		return false;
	return ProcessHelper::ShellLaunch(canonical.string()) != -1;
}

fs::path FileSystem::GetSafeApproximateDirectoryPath(const fs::path& base, const fs::path& relative)
{
	auto usable = [](const fs::path& candidate) { return !Exists(candidate) || IsDirectory(candidate); };

	fs::path result = base;
	for (const fs::path& component : relative)
	{
		fs::path candidate = result / component;
		for (uint32_t n = 0; !usable(candidate); n++)
			candidate = result / fmt::format("{}_{}", component.string(), n);
		result = std::move(candidate);
	}
	return result;
}

fs::path FileSystem::GetUniqueFileName(const fs::path& path)
{
	if (!Exists(path))
		return path;

	// stem/extension split at the last '.', so "archive.tar.gz" numbers as "archive.tar (01).gz";
	// a dot file such as ".config" keeps its name whole.
	const std::string stem = path.stem().string();
	const std::string extension = path.extension().string();
	for (uint64_t n = 1;; n++)
	{
		const fs::path candidate = path.parent_path() / fmt::format("{} ({:02}){}", stem, n, extension);
		if (!Exists(candidate))
			return candidate;
	}
}

fs::path FileSystem::GetNearestExistingFolder(const fs::path& path)
{
	for (fs::path folder = path; !folder.empty(); folder = folder.parent_path())
	{
		if (IsDirectory(folder))
			return folder;
		if (folder == folder.parent_path())
			break;
	}
	return {};
}

fs::path FileSystem::GetTempStoragePath()
{
	static const fs::path s_Path = ComputeTempStoragePath();
	return s_Path;
}

fs::path FileSystem::GetEngineRoot()
{
	static const fs::path s_Path = ComputeEngineRoot();
	return s_Path;
}

fs::path FileSystem::TryGetEngineRoot()
{
	return FindEngineRoot();
}

} // namespace Vorna
