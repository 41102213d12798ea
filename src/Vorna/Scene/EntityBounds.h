#pragma once

#include "Vorna/Math/AABB.h"

namespace Vorna {

class Entity;

// The world-space box of the entity and all its descendants, the union over their meshes. Meshes
// do not carry bounds yet, so every tree gives the empty (inverted) box for now. Main thread.
AABB GetEntityBoundingBox(const Entity& entity);

} // namespace Vorna
