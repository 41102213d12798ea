#pragma once

#include "Vorna/Scene/Entity.h"

#include <glm/gtc/quaternion.hpp>

namespace Vorna::Utils {

// Turns the frame of the entity's AnimationComponent by the change from rotation `from` to `to`
// (local rotations), so root motion keeps its direction relative to the turned entity. Nothing for
// an entity without the component. The entity must be valid. Main thread.
void ReorientAnimation(Entity& entity, const glm::quat& from, const glm::quat& to);

} // namespace Vorna::Utils
