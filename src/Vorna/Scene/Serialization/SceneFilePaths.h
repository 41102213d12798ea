#pragma once

#include <filesystem>

// Paths that scene files carry (recording output folders, policy descriptors) name places in the
// project. A file from elsewhere must not point the editor at other places on the machine.
namespace Vorna::SceneFilePaths {

// True when `path` lies inside the active project's folder: an absolute path below it, or a
// relative path (taken from the project folder) that does not climb out of it, judged by whole
// components after lexical normalisation. Without an active project only such relative paths
// pass. The empty path (the project folder itself) passes. Any thread.
bool IsInsideProject(const std::filesystem::path& path);

} // namespace Vorna::SceneFilePaths
