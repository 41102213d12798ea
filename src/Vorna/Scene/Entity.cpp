#include "Vorna/Scene/Entity.h"

#include "Vorna/Core/Log.h"
#include "Vorna/Scene/Components.h"
#include "Vorna/Scene/EntityTemplates.h"

#include <algorithm>

namespace Vorna {

bool Entity::IsValid() const
{
	return !ECS::IsNull(m_EntityHandle) && m_Scene && m_Scene->GetRegistry().valid(m_EntityHandle);
}

UUID Entity::GetUUID() const
{
	return GetComponent<IDComponent>().ID;
}

UUID Entity::GetSceneUUID() const
{
	return m_Scene->GetUUID();
}

const std::string& Entity::Name() const
{
	const TagComponent* tag = TryGetComponent<TagComponent>();
	return tag ? tag->Tag : NoName;
}

EntityDomain& Entity::Domain()
{
	VN_CORE_VERIFY(IsValid());
	DomainComponent* domain = TryGetComponent<DomainComponent>();
	VN_CORE_VERIFY(domain);
	return domain->Domain;
}

Entity Entity::GetParent() const
{
	return m_Scene->TryGetEntityWithUUID(GetParentUUID());
}

void Entity::SetParent(Entity parent)
{
	Entity current = GetParent();
	if (current == parent)
		return;

	if (parent == *this || IsAncestorOf(parent))
	{
		VN_CORE_ERROR_TAG("Scene", "Cannot parent entity {} to {}: the link would make a loop", GetUUID(), parent.GetUUID());
		return;
	}

	const UUID id = GetUUID();
	if (current)
	{
		std::vector<UUID>& siblings = current.Children();
		if (auto it = std::find(siblings.begin(), siblings.end(), id); it != siblings.end())
			siblings.erase(it);
	}

	GetComponent<RelationshipComponent>().ParentHandle = parent.GetUUID();
	std::vector<UUID>& children = parent.Children();
	if (std::find(children.begin(), children.end(), id) == children.end())
		children.push_back(id);
}

UUID Entity::GetParentUUID() const
{
	return GetComponent<RelationshipComponent>().ParentHandle;
}

std::vector<UUID>& Entity::Children()
{
	return GetComponent<RelationshipComponent>().Children;
}

bool Entity::IsAncestorOf(Entity other) const
{
	const std::vector<UUID>& children = GetComponent<RelationshipComponent>().Children;
	const UUID otherID = other.GetUUID();
	if (std::find(children.begin(), children.end(), otherID) != children.end())
		return true;

	return std::any_of(children.begin(), children.end(), [&](UUID childID) {
		const Entity child = m_Scene->TryGetEntityWithUUID(childID);
		return child && child.IsAncestorOf(other);
	});
}

glm::vec3 Entity::GetWorldPosition() const
{
	return m_Scene->GetWorldSpaceTransform(*this).Translation;
}

} // namespace Vorna
