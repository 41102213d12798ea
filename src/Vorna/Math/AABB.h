#pragma once

#include <glm/vec3.hpp>

#include <limits>

namespace Vorna {

// An axis-aligned box (world or local units, as its owner says). The default box is empty and
// inverted (min above max), so that growing it by any point gives that point.
struct AABB
{
	glm::vec3 Min{ std::numeric_limits<float>::max() };
	glm::vec3 Max{ -std::numeric_limits<float>::max() };

	// True when min <= max on all three axes.
	bool IsValid() const { return Min.x <= Max.x && Min.y <= Max.y && Min.z <= Max.z; }
	glm::vec3 Center() const { return (Min + Max) * 0.5f; }
};

} // namespace Vorna
