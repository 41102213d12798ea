#pragma once

#include "Vorna/Core/Ref.h"
#include "Vorna/Renderer/ImageFormat.h"

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include <cstdint>
#include <string>
#include <vector>

namespace Vorna {

class Material;
class Shader;

// The 12 bytes every LinearSample dispatch pushes.
struct LinearSamplePushConstants
{
	glm::vec2 TexelSize; // 1 / destination size
	uint32_t SourceMip = 0;
};
static_assert(sizeof(LinearSamplePushConstants) == 12);

// One dispatch of a mip chain: level `Level` written from level `Level - 1`.
struct MipDispatch
{
	uint32_t Level = 0;
	LinearSamplePushConstants PushConstants;
	glm::uvec3 WorkGroups{ 1, 1, 1 };
};

namespace Utils {

// The dispatches that fill levels 1 to mipCount - 1 of a width x height level 0, in order. The
// destination size halves in floating point (100 x 60 goes on to 12.5 x 7.5), and the 8 x 8 groups
// cover it rounded up, at least one each way.
std::vector<MipDispatch> CalculateMipDispatches(uint32_t width, uint32_t height, uint32_t mipCount);
// "LinearSampleUInt" for the integer formats, "LinearSample" for every other.
const char* LinearSampleShaderName(ImageFormat format);
// Gives a LinearSample material its sampler: linear and clamped, without anisotropy. The shared
// clamp sampler that empty sampler inputs take filters anisotropically, which smears an explicit-
// level read in a compute shader (it has no derivatives) far beyond the 2 x 2 texels meant.
void SetLinearSampleSampler(Material& material);
// The renderer's library shader of that name; null (with an error line naming `user`) when the
// library does not hold it.
Ref<Shader> FindRendererShader(const std::string& name, const std::string& user);

} // namespace Utils

} // namespace Vorna
