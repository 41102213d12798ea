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

// Gives the entity (valid, of `scene`) a simulated world pose (engine frame): its local translation
// and rotation are solved against its parent's current world transform, its local scale is left
// as it is. What the simulation writes back after every step. Main thread.
void WriteSimulatedPoseToEntity(Scene& scene, Entity entity, const glm::vec3& position, const glm::quat& rotation);

} // namespace Utils

} // namespace Vorna
