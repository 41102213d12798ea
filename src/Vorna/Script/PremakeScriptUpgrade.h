#pragma once

#include <filesystem>

namespace Vorna {

// Brings a project's premake5.lua up to date with the engine: the engine root becomes a
// --vorna-dir option (first), and the script core's link path loses its old "PindoEditor" folder
// (second). Each upgrade rewrites the file through a temporary sibling and logs once; a file
// already upgraded, missing or unreadable is left as it is.
void UpgradePremakeEngineRoot(const std::filesystem::path& premakeScript);
void UpgradePremakeLinkPaths(const std::filesystem::path& premakeScript);

} // namespace Vorna
