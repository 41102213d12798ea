#pragma once

#include <filesystem>

namespace Vorna::AssetPaths {

// The registry form of a path: relative to the asset folder when the path lies inside it
// (compared component by component, so "Assets2/x" is not inside "Assets"), otherwise the path
// itself, normalised lexically. Relative paths that do not start with the asset folder are taken
// to be relative to it already.
std::filesystem::path GetRelativePath(const std::filesystem::path& path, const std::filesystem::path& assetDirectory);

// True when `path` is `directory` or lies below it, by whole components after lexical normalisation.
bool IsInside(const std::filesystem::path& path, const std::filesystem::path& directory);

} // namespace Vorna::AssetPaths
