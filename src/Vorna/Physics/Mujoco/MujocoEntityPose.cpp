#include "Vorna/Physics/Mujoco/MujocoEntityPose.h"

#include "Vorna/Math/Math.h"
#include "Vorna/Scene/Components.h"
#include "Vorna/Scene/Entity.h"
#include "Vorna/Scene/EntityTemplates.h"
#include "Vorna/Scene/Scene.h"

#include <glm/gtc/matrix_transform.hpp>

namespace Vorna::Utils {

void ApplyWorldPoseToEntity(Scene& scene, Entity entity, const glm::vec3& position, const glm::quat& rotation)
{
	TransformComponent world = scene.GetWorldSpaceTransform(entity);
	world.Translation = position;
	world.SetRotation(rotation);
	scene.SetWorldSpaceTransform(entity, world);
}

void WriteSimulatedPoseToEntity(Scene& scene, Entity entity, const glm::vec3& position, const glm::quat& rotation)
{
	TransformComponent& transform = entity.GetComponent<TransformComponent>();
	const Entity parent = entity.GetParent();
	if (!parent)
	{
		transform.Translation = position;
		transform.SetRotation(rotation);
		return;
	}

	const glm::mat4 world = glm::translate(glm::mat4(1.0f), position) * glm::mat4_cast(rotation);
	const glm::mat4 local = glm::inverse(scene.GetWorldSpaceTransformMatrix(parent)) * world;
	glm::vec3 translation, scale;
	glm::quat localRotation;
	Math::DecomposeTransform(local, translation, localRotation, scale);
	// The simulation knows nothing of scale: whatever the parent's scale folds into the local
	// matrix is dropped, and the entity keeps its own.
	transform.Translation = translation;
	transform.SetRotation(localRotation);
}

} // namespace Vorna::Utils
