#include "Vorna/Renderer/ColorSpace.h"

#include <cmath>

namespace Vorna::Utils {

float LinearToSRGB(float linear)
{
	if (linear <= 0.0031308f)
		return 12.92f * linear;
	return 1.055f * std::pow(linear, 0.45454544f) - 0.055f;
}

glm::vec3 LinearToSRGB(const glm::vec3& linear)
{
	return { LinearToSRGB(linear.r), LinearToSRGB(linear.g), LinearToSRGB(linear.b) };
}

} // namespace Vorna::Utils
