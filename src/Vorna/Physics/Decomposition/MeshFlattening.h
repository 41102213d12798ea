#pragma once

#include "Vorna/Physics/Decomposition/FlatMeshData.h"

namespace Vorna {

class MeshSource;
class StaticMesh;

namespace Decomposition {

// Gathers the static mesh's submeshes of `source` into one triangle soup, each placed by its own
// submesh transform (mesh asset's frame; no entity transform). An empty submesh list means every
// submesh of the source. References past the source's lists are skipped, never read. Pure; any
// thread that holds both assets.
FlatMeshData FlattenStaticMesh(const StaticMesh& mesh, const MeshSource& source);

// The vertices that the triangles use, in order of first use, and the triangles whose three
// indices are all in range, renumbered. Empty when there are no triangles. Pure.
FlatMeshData StripUnreferencedVertices(const FlatMeshData& mesh);

} // namespace Decomposition

} // namespace Vorna
