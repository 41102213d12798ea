#include "Vorna/Editor/EntitySetParent.h"

#include "Vorna/Core/Log.h"
#include "Vorna/Scene/Components.h"
#include "Vorna/Scene/EntityTemplates.h"
#include "Vorna/Scene/Scene.h"

#include <algorithm>

namespace Vorna {

namespace {

constexpr const char* LogTag = "Undo";

std::optional<size_t> IndexAmongSiblings(Entity entity, Entity parent)
{
	if (!parent)
		return std::nullopt;
	const std::vector<UUID>& siblings = parent.Children();
	const auto found = std::find(siblings.begin(), siblings.end(), entity.GetUUID());
	return found == siblings.end() ? std::nullopt : std::optional<size_t>(found - siblings.begin());
}

// Parenting appends; an undo puts the child back at the place it had.
void MoveToIndex(Entity entity, Entity parent, size_t index)
{
	std::vector<UUID>& siblings = parent.Children();
	const auto found = std::find(siblings.begin(), siblings.end(), entity.GetUUID());
	if (found == siblings.end())
		return;
	siblings.erase(found);
	siblings.insert(siblings.begin() + static_cast<std::ptrdiff_t>(std::min(index, siblings.size())), entity.GetUUID());
}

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
		const std::optional<size_t> indexBefore = IndexAmongSiblings(entity, scene->TryGetEntityWithUUID(parentBefore));

		if (Entity parent = scene->TryGetEntityWithUUID(pair.ParentID))
		{
			scene->ParentEntity(entity, parent);
			if (pair.ChildIndex)
				MoveToIndex(entity, parent, *pair.ChildIndex);
		}
		else
		{
			scene->UnparentEntity(entity, true);
		}

		if (pair.LocalTransform)
			entity.GetComponent<TransformComponent>().SetTransform(*pair.LocalTransform);

		pair.ParentID = parentBefore;
		pair.LocalTransform = localBefore;
		pair.ChildIndex = indexBefore;
	}
}

} // namespace Vorna
