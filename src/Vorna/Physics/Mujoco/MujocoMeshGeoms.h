#pragma once

#include <cstdint>

struct mjsBody_;
typedef struct mjsBody_ mjsBody;

namespace Vorna {

struct GeomContext;
struct MujocoMeshColliderComponent;

namespace Decomposition {
struct ConvexHull;
}

// The mesh colliders of the model build. MuJoCo collides a mesh through the convex hull of its
// vertices, so a mesh collider becomes one mesh geom per convex piece: the pieces of its convex
// hull asset, else of the entity's decomposition (from the cache, or baked here), else the raw mesh
// as one geom. Piece 0 is named "pindo_geom_<UUID>" with mesh "pindo_mesh_<UUID>", piece i
// "pindo_geom_<UUID>_<i>" with "pindo_mesh_<UUID>_<i>". Vertices are the mesh's own, scaled per
// axis by the entity's world scale; no piece gets a position or an orientation. A bake that throws
// is logged and counts as a bake without hulls. Runs on the thread that builds the model.
void AddMeshColliderGeoms(mjsBody* body, const GeomContext& context, const MujocoMeshColliderComponent& collider);

// Adds piece `index` of the entity: its mesh asset, then its geom with the shared settings. Adds
// nothing when MuJoCo makes no mesh asset.
void AddConvexMeshHullGeom(mjsBody* body, const GeomContext& context, const MujocoMeshColliderComponent& collider,
                           const Decomposition::ConvexHull& hull, uint32_t index);

} // namespace Vorna
