#pragma once

#include "Vorna/Scene/Entity.h"

#include <glm/gtc/quaternion.hpp>

namespace Vorna::Utils {

// Turns the entity's AnimationComponent from the rotation `from` to `to` after a physics
// write-back turned the entity. Animation clips do not play yet, so there is nothing to turn.
inline void ReorientAnimation(Entity&, const glm::quat& /*from*/, const glm::quat& /*to*/) {}

} // namespace Vorna::Utils
