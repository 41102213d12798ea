#pragma once

#include "Vorna/Core/Ref.h"
#include "Vorna/Scene/Entity.h"

#include <glm/fwd.hpp>

namespace Vorna {

class Prefab;
class Scene;

// A copy of the prefab's root entity (its first entity without a parent, in handle order) with its
// subtree, as a new root of `scene` registered as an instance of the prefab; each copy links to
// the prefab entity it mirrors. Each given vector replaces the root's own: the translation, the
// rotation as Euler angles in radians, the scale. The null entity when the prefab holds no entity.
// Main thread.
Entity InstantiatePrefab(Scene& scene, const Ref<Prefab>& prefab, const glm::vec3* translation = nullptr, const glm::vec3* rotation = nullptr,
                         const glm::vec3* scale = nullptr);
// As InstantiatePrefab, the copy placed under `parent` (its local transform as given) when
// `parent` is a valid entity of `scene`.
Entity InstantiateChildPrefab(Scene& scene, const Ref<Prefab>& prefab, Entity parent, const glm::vec3* translation = nullptr,
                              const glm::vec3* rotation = nullptr, const glm::vec3* scale = nullptr);

} // namespace Vorna
