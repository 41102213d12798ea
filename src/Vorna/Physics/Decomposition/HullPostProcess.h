#pragma once

#include "Vorna/Physics/Decomposition/ConvexHull.h"
#include "Vorna/Physics/Decomposition/FlatMeshData.h"

#include <atomic>

// Steps both hull builders share. Internal to the decomposition service.
namespace Vorna::Decomposition {

// True when the flag exists and is raised.
inline bool IsCancelled(const std::atomic<bool>* cancel)
{
	return cancel && cancel->load(std::memory_order_relaxed);
}

// The piece's triangles whose three indices name its vertices; the vertex list is kept. A mesh
// source with broken ranges can hand an undivided mesh over with bad indices, and neither
// decomposer checks them.
FlatMeshData KeepTrianglesInRange(const FlatMeshData& piece);
// True when every triangle index is below the vertex count.
bool AllTrianglesInRange(const FlatMeshData& piece);

// Pushes every vertex `padding` units away from the hull's vertex mean (a vertex on the mean moves
// along +x). Nothing happens for a padding of 0 or less, or a hull without vertices.
void PadHull(ConvexHull& hull, float padding);

} // namespace Vorna::Decomposition
