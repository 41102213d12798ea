#include "Vorna/Physics/Mujoco/MujocoSelection.h"

#include "Vorna/Physics/Mujoco/MujocoSceneInstance.h"
#include "Vorna/Scene/Entity.h"
#include "Vorna/Scene/EntityTemplates.h"
#include "Vorna/Scene/MujocoComponents.h"

namespace Vorna::MujocoSelection {

bool IsGeomHighlightedBySelection(Entity geomEntity)
{
	if (!geomEntity)
		return false;
	const MujocoGeomComponent* geom = geomEntity.TryGetComponent<MujocoGeomComponent>();
	if (!geom)
		return false;
	for (Entity ancestor = geomEntity.GetParent(); ancestor; ancestor = ancestor.GetParent())
	{
		if (const MujocoSceneComponent* scene = ancestor.TryGetComponent<MujocoSceneComponent>())
			return scene->Instance && scene->Instance->IsGeomOwnedBySelectedBody(geom->ID);
	}
	return false;
}

} // namespace Vorna::MujocoSelection
