#pragma once

#include "Vorna/Physics/Decomposition/Triangle.h"

#include <glm/vec3.hpp>

#include <vector>

namespace Vorna::Decomposition {

// One mesh, or one piece cut from it, as a triangle soup in the mesh asset's own frame. The hull
// builders rely on every index being below the vertex count; StripUnreferencedVertices makes it so.
struct FlatMeshData
{
	std::vector<glm::vec3> Vertices; // mesh asset's frame and units
	std::vector<Triangle> Triangles;
};

} // namespace Vorna::Decomposition
