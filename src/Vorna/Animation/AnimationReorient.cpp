#include "Vorna/Animation/AnimationReorient.h"

#include "Vorna/Scene/AnimationComponents.h"
#include "Vorna/Scene/EntityTemplates.h"

namespace Vorna::Utils {

void ReorientAnimation(Entity& entity, const glm::quat& from, const glm::quat& to)
{
	if (!entity.HasComponent<AnimationComponent>())
		return;
	AnimationComponent& animation = entity.GetComponent<AnimationComponent>();
	animation.RootBoneTransform = glm::mat3_cast(glm::inverse(from) * to) * animation.RootBoneTransform;
}

} // namespace Vorna::Utils
