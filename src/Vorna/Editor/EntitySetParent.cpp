#include "Vorna/Editor/EntitySetParent.h"

#include "Vorna/Core/Log.h"
#include "Vorna/Scene/Components.h"
#include "Vorna/Scene/EntityTemplates.h"
#include "Vorna/Scene/Scene.h"

#include <algorithm>

namespace Vorna {

namespace {

constexpr const char* LogTag = "Undo";

} // namespace

void EntitySetParent::Apply()
{
	Ref<Scene> scene = Scene::GetScene(m_SceneID);
	if (!scene)
	{
		VN_CORE_WARN_TAG(LogTag, "EntitySetParent skipped: scene {} is no longer open", m_SceneID);
		return;
	}

	// All or nothing: moving only some of the entities would leave a hierarchy no record describes.
	const auto missing = std::find_if(m_Pairs.begin(), m_Pairs.end(), [&](const Pair& pair) { return !scene->TryGetEntityWithUUID(pair.EntityID); });
	if (missing != m_Pairs.end())
	{
		VN_CORE_WARN_TAG(LogTag, "EntitySetParent skipped: entity {} is no longer in scene {}", missing->EntityID, m_SceneID);
		return;
	}

	for (Pair& pair : m_Pairs)
	{
		Entity entity = scene->GetEntityWithUUID(pair.EntityID);
		const glm::mat4 localBefore = entity.GetComponent<TransformComponent>().GetTransform();
		const UUID parentBefore = entity.GetParentUUID();
		if (parentBefore == pair.ParentID)
			continue;

		if (Entity parent = scene->TryGetEntityWithUUID(pair.ParentID))
			scene->ParentEntity(entity, parent);
		else
			scene->UnparentEntity(entity, true);

		if (pair.LocalTransform)
			entity.GetComponent<TransformComponent>().SetTransform(*pair.LocalTransform);

		pair.ParentID = parentBefore;
		pair.LocalTransform = localBefore;
	}
}

} // namespace Vorna
