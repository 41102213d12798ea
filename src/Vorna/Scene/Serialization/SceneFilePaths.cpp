#include "Vorna/Scene/Serialization/SceneFilePaths.h"

#include "Vorna/Asset/AssetPaths.h"
#include "Vorna/Project/Project.h"

namespace Vorna::SceneFilePaths {

bool IsInsideProject(const std::filesystem::path& path)
{
	const std::filesystem::path folder = Project::GetActive() ? Project::GetProjectDirectory() : std::filesystem::path();
	if (path.is_absolute())
		return !folder.empty() && AssetPaths::IsInside(path, folder);
	// Any stand-in serves for a relative path: only climbing above it matters.
	const std::filesystem::path base = folder.empty() ? std::filesystem::path("/project") : folder;
	return AssetPaths::IsInside(base / path, base);
}

} // namespace Vorna::SceneFilePaths
