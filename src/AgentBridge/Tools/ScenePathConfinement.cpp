#include "AgentBridge/Tools/ScenePathConfinement.h"

#include <algorithm>
#include <iterator>
#include <system_error>

namespace Vorna {

namespace {

// True when `path` is `folder` or lies below it; both are canonical.
bool IsInside(const std::filesystem::path& path, const std::filesystem::path& folder)
{
	const auto [folderEnd, pathAt] = std::mismatch(folder.begin(), folder.end(), path.begin(), path.end());
	// A trailing separator leaves an empty last element in the folder's path.
	return folderEnd == folder.end() || (std::next(folderEnd) == folder.end() && folderEnd->empty());
}

} // namespace

std::optional<std::filesystem::path> ConfineScenePath(const std::filesystem::path& projectDirectory,
	const std::filesystem::path& assetDirectory, const std::string& scenePath)
{
	if (scenePath.empty() || projectDirectory.empty())
		return std::nullopt;

	std::error_code error;
	const std::filesystem::path project = std::filesystem::weakly_canonical(projectDirectory, error);
	if (error)
		return std::nullopt;
	const std::filesystem::path scene = std::filesystem::weakly_canonical(assetDirectory / scenePath, error);
	if (error || !IsInside(scene, project))
		return std::nullopt;
	return scene;
}

} // namespace Vorna
