#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace Vorna::MujocoXmlDependencies {

// The files an MJCF file depends on, the file itself included, as MuJoCo names them: included
// model files, meshes, textures and height fields, each joined to the root file's path the way
// MuJoCo resolves it (so relative when `rootFile` is relative). Files that are referenced but
// missing are still listed.
//
// Empty (nullopt) when the file does not parse as MJCF or URDF: MuJoCo's dependency scan reports
// such a file through its error handler, which ends the process, so the file is parsed first and
// the scan runs only on a file that parses. Also empty, with an error logged once, should the
// MuJoCo library hand its lists back in a form this build cannot read. Any thread.
std::optional<std::vector<std::string>> Query(const std::filesystem::path& rootFile);

} // namespace Vorna::MujocoXmlDependencies
