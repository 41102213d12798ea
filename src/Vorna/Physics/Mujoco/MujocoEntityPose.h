#pragma once

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

namespace Vorna {

class Entity;
class Scene;

namespace Utils {

// Gives the entity (valid, of `scene`) the world position and rotation (engine frame), keeping its
// world scale: its local transform is rewritten through the scene's world-transform setter.
// Main thread.
void ApplyWorldPoseToEntity(Scene& scene, Entity entity, const glm::vec3& position, const glm::quat& rotation);

} // namespace Utils

} // namespace Vorna
