#pragma once

#include "Vorna/Core/UUID.h"

namespace Vorna {

class Entity;

// Whether an entity's components refer to an asset. Main thread (reads the entity's scene).
namespace EntityAssetUse {

// True when one of the entity's asset references equals `handle`: meshes and their material
// tables, mesh colliders, the script class, MuJoCo scene and mesh collider assets, motion and
// animation graphs, the prefab, the sky's environment, the sprite's texture, the text's font and
// the tile renderer's mesh and materials. The entity must be valid.
bool References(const Entity& entity, UUID handle);

} // namespace EntityAssetUse

} // namespace Vorna
