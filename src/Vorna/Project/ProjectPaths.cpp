#include "Vorna/Project/ProjectPaths.h"

#include "Vorna/Core/Log.h"
#include "Vorna/Utilities/FileSystem.h"

#include <system_error>

namespace Vorna {

namespace {

constexpr const char* LogTag = "ProjectPaths";

bool IsInside(const std::filesystem::path& path, const std::filesystem::path& root)
{
	std::error_code error;
	const std::filesystem::path canonicalPath = std::filesystem::weakly_canonical(path, error);
	if (error)
		return false;
	const std::filesystem::path canonicalRoot = std::filesystem::weakly_canonical(root, error);
	if (error || canonicalRoot.empty())
		return false;
	const std::filesystem::path relative = canonicalPath.lexically_relative(canonicalRoot);
	return !relative.empty() && *relative.begin() != "..";
}

} // namespace

std::filesystem::path ProjectPaths::EnsureWritableIfBundled(const std::filesystem::path& projectFile)
{
	if (projectFile.empty() || !IsInside(projectFile, FileSystem::TryGetEngineRoot()))
		return projectFile;

	const std::filesystem::path source = projectFile.parent_path();
	const std::filesystem::path folderName = source.filename();
	if (folderName.empty())
		return projectFile;
	const std::filesystem::path storage = FileSystem::GetPersistentStoragePath() / "PindoEditor";
	const std::filesystem::path destination = storage / folderName;
	const std::filesystem::path result = destination / projectFile.filename();
	// The copy is made once: the user's edits in it outlive the next start.
	if (FileSystem::Exists(result))
		return result;

	VN_CORE_INFO_TAG(LogTag, "Copying bundled project '{}' to writable '{}'", folderName.string(), destination.string());
	std::filesystem::path staging = destination;
	staging += ".tmp";
	std::error_code error;
	std::filesystem::create_directories(storage, error);
	if (!error)
		std::filesystem::remove_all(staging, error);
	if (!error)
		std::filesystem::copy(source, staging, std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing | std::filesystem::copy_options::copy_symlinks, error);
	if (!error)
		std::filesystem::remove_all(destination, error);
	if (!error)
		std::filesystem::rename(staging, destination, error);
	if (error)
	{
		VN_CORE_ERROR_TAG(LogTag, "Failed to copy bundled project '{}': {}", folderName.string(), error.message());
		return {};
	}
	return result;
}

} // namespace Vorna
