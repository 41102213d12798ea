// From MuJoCo geoms to the entities of their bodies: picking in the viewport and the selection
// highlight of geoms.
#include "Vorna/Physics/Mujoco/MujocoSceneInstance.h"

#include "Vorna/Editor/SelectionManager.h"
#include "Vorna/Scene/Entity.h"
#include "Vorna/Scene/Scene.h"

#include <mujoco/mujoco.h>

namespace Vorna {

Entity MujocoSceneInstance::GetRootBodyForGeom(const Ref<Scene>& scene, int geomId) const
{
	if (!scene || !m_Model || geomId < 0 || geomId >= m_Model->ngeom)
		return {};
	int body = m_Model->geom_bodyid[geomId];
	if (body <= 0)
		return {};
	while (m_Model->body_parentid[body] != 0)
		body = m_Model->body_parentid[body];
	if (size_t(body) >= m_BodyEntities.size() || m_BodyEntities[size_t(body)] == 0)
		return {};
	return scene->TryGetEntityWithUUID(m_BodyEntities[size_t(body)]);
}

Entity MujocoSceneInstance::GetFirstRootBody(const Ref<Scene>& scene) const
{
	if (!scene || !m_Model)
		return {};
	const int bodies = std::min(int(m_Model->nbody), int(m_BodyEntities.size()));
	for (int body = 1; body < bodies; ++body)
	{
		if (m_Model->body_parentid[body] != 0 || m_BodyEntities[size_t(body)] == 0)
			continue;
		if (const Entity entity = scene->TryGetEntityWithUUID(m_BodyEntities[size_t(body)]))
			return entity;
	}
	return {};
}

bool MujocoSceneInstance::IsGeomOwnedBySelectedBody(int geomId) const
{
	if (!m_Model || geomId < 0 || geomId >= m_Model->ngeom)
		return false;
	// The world body (0) never counts: selecting the scene would light every static geom.
	for (int body = m_Model->geom_bodyid[geomId]; body > 0; body = m_Model->body_parentid[body])
	{
		const UUID entity = size_t(body) < m_BodyEntities.size() ? m_BodyEntities[size_t(body)] : UUID(0);
		if (entity != 0 && SelectionManager::IsSelected(entity))
			return true;
	}
	return false;
}

} // namespace Vorna
