#pragma once

#include "Vorna/Physics/Decomposition/Triangle.h"

#include <glm/vec3.hpp>

#include <vector>

namespace Vorna::Decomposition {

// A mesh flattened on the main thread for a bake or compile that runs on another: the mesh asset
// itself may only be touched on the main thread, this copy may be read anywhere.
struct PreFetchedMeshData
{
	std::vector<glm::vec3> Vertices;   // mesh asset's frame and units
	std::vector<Triangle> Triangles;   // indices into Vertices
};

} // namespace Vorna::Decomposition
