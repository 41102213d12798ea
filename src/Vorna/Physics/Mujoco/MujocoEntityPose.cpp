#include "Vorna/Physics/Mujoco/MujocoEntityPose.h"

#include "Vorna/Scene/Components.h"
#include "Vorna/Scene/Entity.h"
#include "Vorna/Scene/EntityTemplates.h"
#include "Vorna/Scene/Scene.h"

namespace Vorna::Utils {

void ApplyWorldPoseToEntity(Scene& scene, Entity entity, const glm::vec3& position, const glm::quat& rotation)
{
	TransformComponent world = scene.GetWorldSpaceTransform(entity);
	world.Translation = position;
	world.SetRotation(rotation);
	scene.SetWorldSpaceTransform(entity, world);
}

} // namespace Vorna::Utils
