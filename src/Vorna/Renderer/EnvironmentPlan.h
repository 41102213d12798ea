#pragma once

#include <glm/vec3.hpp>

#include <cstdint>
#include <vector>

namespace Vorna {

// Face size of every irradiance cube, whatever the environment resolution: one work group a face.
constexpr uint32_t EnvironmentIrradianceSide = 32;

// One roughness level of a pre-filtered radiance cube.
struct EnvironmentMipStep
{
	uint32_t Mip = 0;
	float Roughness = 0.0f; // Mip / (mip count - 1): the last level is fully rough
	glm::uvec3 WorkGroups{ 1, 1, 6 };
};

namespace Utils {

// The filter dispatches of mips 1 to mipCount - 1 of a cube of `resolution` texels a side: 32 x 32
// texels a group, at least one group each way, z the six faces.
std::vector<EnvironmentMipStep> CalculateEnvironmentMipSteps(uint32_t resolution, uint32_t mipCount);
// The groups of a pass over mip 0 of every face: (R / 32, R / 32, 6), integer division.
glm::uvec3 EnvironmentFaceGroups(uint32_t resolution);

} // namespace Utils

} // namespace Vorna
