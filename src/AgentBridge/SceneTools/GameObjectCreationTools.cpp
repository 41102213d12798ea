#include "AgentBridge/SceneTools/GameObjectCreationTools.h"

#include "AgentBridge/SceneTools/SceneToolText.h"
#include "Vorna/Scene/Scene.h"

namespace Vorna {

std::string GameObjectCreationTools::DestroyEntity(Ref<Scene> scene, const std::string& entityId)
{
	if (!scene)
		return SceneToolText::NoActiveScene;
	if (entityId.empty())
		return "ERROR: Entity UUID cannot be empty";
	auto [entity, error] = SceneToolText::ResolveEntity(scene, entityId);
	if (!error.empty())
		return error;

	// Undo: an entity-creation record (deleted) of the entity and its subtree is taken here, before
	// they go.
	scene->DestroyEntity(entity, false, true);
	return "SUCCESS: Destroyed entity " + entityId;
}

} // namespace Vorna
