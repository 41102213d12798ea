#pragma once

#include <glm/vec3.hpp>

#include <cstdint>
#include <vector>

namespace Vorna::Decomposition {

// One convex piece of a decomposed mesh, in the mesh's local frame.
struct ConvexHull
{
	std::vector<glm::vec3> Vertices; // positions, mesh units
	std::vector<uint32_t> Indices;   // triangles, three indices into Vertices each

	bool operator==(const ConvexHull&) const = default;
};

} // namespace Vorna::Decomposition
