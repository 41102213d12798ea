#pragma once

#include "Vorna/RHI/ShaderTypes.h"

#include <string>
#include <string_view>

namespace Vorna {
struct ShaderReflectionData;
}

namespace Vorna::ShaderPacker {

// The largest push-constant block any target device must accept (lavapipe's limit).
inline constexpr uint32_t MaxPushConstantBytes = 128;

// Adds what one stage binds, from spirv-cross's "--reflect" JSON, to the program's reflection
// data: bindings of the same set and number from several stages share one entry whose stage bits
// are OR-ed. False with `error` naming the variable for what the engine refuses to pack: combined
// image samplers (sampler2D and its kin), an entry point other than "main", a push block over
// MaxPushConstantBytes, and image kinds the engine cannot bind.
bool AddStageReflection(std::string_view reflectJson, RHI::ShaderType stage, ShaderReflectionData& data, std::string& error);

} // namespace Vorna::ShaderPacker
