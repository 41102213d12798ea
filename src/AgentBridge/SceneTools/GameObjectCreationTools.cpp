#include "AgentBridge/SceneTools/GameObjectCreationTools.h"

#include "AgentBridge/SceneTools/SceneToolText.h"
#include "Vorna/Editor/EditorStack.h"
#include "Vorna/Editor/EntityCreation.h"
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

	// The record reads the entity and its subtree from the scene, so it is made before they go.
	EditorStack::Get().Emplace<EntityCreation>(EntityCreation::Mode::Deleted, scene, entity);
	scene->DestroyEntity(entity, false, true);
	return "SUCCESS: Destroyed entity " + entityId;
}

} // namespace Vorna
