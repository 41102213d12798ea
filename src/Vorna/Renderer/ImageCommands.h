#pragma once

#include "Vorna/Renderer/Image.h"
#include "Vorna/Renderer/MipGeneration.h"

#include <glm/vec3.hpp>

namespace Vorna {

// How Renderer::BlitImage moves mip 0 of one image into another.
struct BlitPlan
{
	bool Copy = false;           // format and size agree: one copy, no dispatch
	const char* Shader = nullptr; // the resampling shader otherwise
	glm::uvec3 WorkGroups{ 0, 0, 0 };
	LinearSamplePushConstants PushConstants;
};

namespace Utils {

// A copy when format, width and height agree (usage, mips and layers play no part); otherwise a
// resample into a destination that must be a storage image (fatal, with the reason, when it is
// not), 8 x 8 destination texels per group.
BlitPlan PlanBlit(const ImageSpecification& source, const ImageSpecification& destination);

} // namespace Utils

} // namespace Vorna
