#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace Vorna::ShaderPacker {

struct ManifestProgram
{
	std::string Key;                    // the source path exactly as the renderer loads it
	std::filesystem::path Source;       // the GLSL file, relative paths taken from the manifest's folder
};

// Reads the manifest: {"programs": [{"key": "...", "source": "..."}, ...]}. False with `error` set
// for unreadable JSON, a program without key or source, or a key listed twice.
bool ReadManifest(const std::filesystem::path& path, std::vector<ManifestProgram>& programs, std::string& error);

} // namespace Vorna::ShaderPacker
