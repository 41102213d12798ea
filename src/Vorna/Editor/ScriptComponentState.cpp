#include "Vorna/Editor/ScriptComponentState.h"

#include "Vorna/Scene/Scene.h"

namespace Vorna {

ScriptComponentState::ScriptComponentState(Entity& entity, ScriptComponent& value, Mode mode) : ComponentState(entity, value, mode)
{
	m_KeptStorage = entity.GetScene()->GetScriptStorage().CopyUnbound(m_EntityID);
}

void ScriptComponentState::Apply()
{
	Ref<Scene> scene = Scene::GetScene(m_SceneID);
	Entity entity = scene ? scene->TryGetEntityWithUUID(m_EntityID) : Entity();
	const bool hadScript = entity && entity.HasComponent<ScriptComponent>();
	if (hadScript && GetMode() == Mode::Added)
	{
		m_KeptStorage = scene->GetScriptStorage().CopyUnbound(m_EntityID);
	}

	const bool restoring = GetMode() == Mode::Removed;
	ComponentState::Apply();

	// Only a component this Apply added gets the kept values; a script found already present (a
	// stale record) keeps its own.
	if (restoring && entity && !hadScript && entity.HasComponent<ScriptComponent>() && m_KeptStorage)
		scene->GetScriptStorage().Restore(m_EntityID, *m_KeptStorage);
}

const EntityScriptStorage* ScriptComponentState::GetKeptStorage() { return m_KeptStorage ? &*m_KeptStorage : nullptr; }

} // namespace Vorna
