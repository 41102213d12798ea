// Prefab entry points of the scene: they log and hand the work to the prefab manager.

#include "Vorna/Scene/Scene.h"

#include "Vorna/Core/Log.h"
#include "Vorna/Editor/EditorAppLog.h"
#include "Vorna/Scene/Components.h"
#include "Vorna/Scene/EntityTemplates.h"
#include "Vorna/Scene/Prefab.h"
#include "Vorna/Scene/PrefabManager.h"

namespace Vorna {

Entity Scene::Instantiate(const Ref<Prefab>& prefab, const glm::vec3* translation, const glm::vec3* rotation, const glm::vec3* scale)
{
	VN_CORE_INFO_TAG("Scene", "Scene::Instantiate called");
	return m_PrefabManager->InstantiatePrefab(prefab, translation, rotation, scale, {});
}

Entity Scene::InstantiateChild(const Ref<Prefab>& prefab, Entity parent, const glm::vec3* translation, const glm::vec3* rotation, const glm::vec3* scale)
{
	VN_CORE_INFO_TAG("Scene", "Scene::InstantiateChild called");
	return m_PrefabManager->InstantiatePrefab(prefab, translation, rotation, scale, parent);
}

void Scene::RebuildPrefabEntity(Entity entity)
{
	EditorAppLog::Info("Rebuilding prefab entity {}", entity.GetComponent<IDComponent>().ID);
	m_PrefabManager->RebuildPrefab(entity, true);
}

void Scene::RevertPrefabEntity(Entity entity)
{
	EditorAppLog::Info("Reverting prefab entity {}", entity.GetComponent<IDComponent>().ID);
	m_PrefabManager->RevertToPrefab(entity);
}

} // namespace Vorna
