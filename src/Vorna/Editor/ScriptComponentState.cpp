#include "Vorna/Editor/ScriptComponentState.h"

#include "Vorna/Scene/Scene.h"

namespace Vorna {

ScriptComponentState::ScriptComponentState(Entity& entity, ScriptComponent& value, Mode mode) : ComponentState(entity, value, mode)
{
	entity.GetScene()->GetScriptStorage().CopyEntityStorage(m_EntityID, m_EntityID, m_KeptStorage);
}

void ScriptComponentState::Apply()
{
	Ref<Scene> scene = Scene::GetScene(m_SceneID);
	Entity entity = scene ? scene->TryGetEntityWithUUID(m_EntityID) : Entity();
	const bool hadScript = entity && entity.HasComponent<ScriptComponent>();
	if (hadScript && GetMode() == Mode::Added)
	{
		m_KeptStorage = {};
		scene->GetScriptStorage().CopyEntityStorage(m_EntityID, m_EntityID, m_KeptStorage);
	}

	const bool restoring = GetMode() == Mode::Removed;
	ComponentState::Apply();

	// Only a component this Apply added gets the kept values; a script found already present (a
	// stale record) keeps its own.
	if (restoring && entity && !hadScript && entity.HasComponent<ScriptComponent>())
		m_KeptStorage.CopyEntityStorage(m_EntityID, m_EntityID, scene->GetScriptStorage());
}

const EntityScriptStorage* ScriptComponentState::GetKeptStorage() { return m_KeptStorage.TryGetEntityStorage(m_EntityID); }

} // namespace Vorna
