#pragma once

#include "Vorna/Physics/Decomposition/DecompositionSettings.h"

namespace Vorna {

struct PhysicsDecompositionComponent;

namespace Decomposition {

// The settings an entity's mesh is baked with: its component's choices, the backend parameters
// capped by the scene's values and the scene's V-HACD parameters. `force` skips the cache read
// (as the component's rebake request does). Pure; never fails.
Settings BuildSettings(const PhysicsDecompositionComponent& component, const SceneLevelSettings& scene, bool force);

} // namespace Decomposition

} // namespace Vorna
