#include "Vorna/Utilities/FileSystem.h"

#include "Vorna/Platform/Platform.h"

#include <fmt/format.h>

#include <sys/stat.h>
#include <unistd.h>

namespace Vorna {

namespace {

// Creates the folder when missing, then accepts it only when it is a real directory (not a link)
// owned by this user and closed to everyone else.
bool EnsurePrivateDirectory(const std::filesystem::path& directory)
{
	std::error_code error;
	std::filesystem::create_directories(directory.parent_path(), error);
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

std::filesystem::path StateHomeFallback()
{
	std::filesystem::path stateHome = Platform::GetEnvironmentVariable("XDG_STATE_HOME");
	if (stateHome.empty())
	{
		const std::string home = Platform::GetEnvironmentVariable("HOME");
		stateHome = home.empty() ? std::filesystem::path("/tmp") : std::filesystem::path(home) / ".local" / "state";
	}
	return stateHome / "PindoEngine";
}

std::filesystem::path ComputeTempStoragePath()
{
	std::error_code error;
	std::filesystem::path systemTemp = std::filesystem::temp_directory_path(error);
	if (error)
		systemTemp = "/tmp";

	const std::filesystem::path shared = systemTemp / fmt::format("PindoEngine-{}", getuid());
	if (EnsurePrivateDirectory(shared))
		return shared;

	const std::filesystem::path fallback = StateHomeFallback();
	EnsurePrivateDirectory(fallback);
	return fallback;
}

} // namespace

std::filesystem::path FileSystem::GetTempStoragePath()
{
	static const std::filesystem::path s_Path = ComputeTempStoragePath();
	return s_Path;
}

} // namespace Vorna
