#pragma once

#include "Vorna/RHI/ShaderTypes.h"

#include <string>
#include <string_view>
#include <vector>

namespace Vorna::ShaderPacker {

struct GlslStage
{
	RHI::ShaderType Stage = RHI::ShaderType::None;
	std::string Source; // the whole file with other stages' lines blanked, so line numbers hold
};

// Splits a GLSL file at its "#pragma stage vertex|fragment|compute" lines. Lines before the first
// pragma (the version line, shared declarations) belong to every stage. False with `error` set for
// a file without stages, an unknown or repeated stage, or a stage without code.
bool SplitGlslStages(std::string_view source, std::vector<GlslStage>& stages, std::string& error);

// "vert", "frag" or "comp": glslc's name of the stage.
std::string_view GlslcStageName(RHI::ShaderType stage);

} // namespace Vorna::ShaderPacker
