#pragma once

#include "Vorna/Core/Ref.h"

#include <filesystem>
#include <string>
#include <vector>

namespace Vorna {
class VulkanShader;
}

namespace Vorna::ShaderPacker {

// Compiles one GLSL program file with the outside tools: each stage with glslc, checked with
// spirv-val, reflected with spirv-cross. Null with `error` set (naming the file) on any failure
// or refusal. `workFolder` holds the intermediate files; `includeFolders` are searched by
// `#include "..."` (besides the source's own folder).
Ref<VulkanShader> CompileGlslProgram(const std::string& key, const std::filesystem::path& source, const std::filesystem::path& workFolder,
	std::string& error, const std::vector<std::filesystem::path>& includeFolders = {});

} // namespace Vorna::ShaderPacker
