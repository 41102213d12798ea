#pragma once

#include <glm/vec3.hpp>

#include <cstdint>
#include <vector>

namespace Vorna::Decomposition {

// A mesh flattened on the main thread for a compile that runs on another: the mesh asset itself
// may only be touched on the main thread, this copy may be read anywhere.
struct PreFetchedMeshData
{
	std::vector<glm::vec3> Vertices; // mesh space, metres
	std::vector<uint32_t> Indices;   // three per triangle, into Vertices
};

} // namespace Vorna::Decomposition
