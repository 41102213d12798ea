#pragma once

#include "Vorna/Physics/Decomposition/Backend.h"

#include <glm/vec3.hpp>

#include <cstdint>

namespace Vorna::Decomposition {

// A box, in the mesh's local frame, inside which the decomposition works at a finer resolution.
struct DetailRegion
{
	glm::vec3 Center = { 0.0f, 0.0f, 0.0f };
	glm::vec3 HalfExtents = { 0.05f, 0.05f, 0.05f };
	glm::vec3 Rotation = { 0.0f, 0.0f, 0.0f }; // Euler angles, radians
	uint32_t ResolutionMultiplier = 2;

	bool operator==(const DetailRegion&) const = default;
};

} // namespace Vorna::Decomposition
