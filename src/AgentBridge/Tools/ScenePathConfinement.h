#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace Vorna {

// The scene file an agent's `scenePath` names: joined onto the asset folder when relative (an
// absolute path stands as it is), with "..", "." and symbolic links resolved. Nothing when that
// file lies outside the project folder, so a path that climbs out, or a link that leads out, is
// never opened; the path returned is exactly the one to open.
std::optional<std::filesystem::path> ConfineScenePath(const std::filesystem::path& projectDirectory,
	const std::filesystem::path& assetDirectory, const std::string& scenePath);

} // namespace Vorna
