#pragma once

#include "Vorna/Core/Assert.h"
#include "Vorna/Scene/Entity.h"
#include "Vorna/Scene/Scene.h"

#include <utility>

// The component templates of Entity. Include this header where components are read or written.
namespace Vorna {

template<typename T, typename... Args>
T& Entity::AddComponent(Args&&... args)
{
	VN_CORE_VERIFY(IsValid());
	VN_CORE_VERIFY(!m_Scene->GetRegistry().all_of<T>(m_EntityHandle), "Entity already has component!");
	return m_Scene->GetRegistry().emplace<T>(m_EntityHandle, std::forward<Args>(args)...);
}

template<typename T, typename... Args>
T& Entity::AddOrGetComponent(Args&&... args)
{
	VN_CORE_VERIFY(IsValid());
	if (T* component = m_Scene->GetRegistry().try_get<T>(m_EntityHandle))
		return *component;
	return m_Scene->GetRegistry().emplace<T>(m_EntityHandle, std::forward<Args>(args)...);
}

template<typename T>
T& Entity::GetComponent()
{
	VN_CORE_VERIFY(IsValid());
	T* component = m_Scene->GetRegistry().try_get<T>(m_EntityHandle);
	VN_CORE_VERIFY(component, "Entity doesn't have component!");
	return *component;
}

template<typename T>
const T& Entity::GetComponent() const
{
	VN_CORE_VERIFY(IsValid());
	const T* component = std::as_const(m_Scene->GetRegistry()).template try_get<T>(m_EntityHandle);
	VN_CORE_VERIFY(component, "Entity doesn't have component!");
	return *component;
}

template<typename T>
T* Entity::TryGetComponent()
{
	VN_CORE_VERIFY(IsValid());
	return m_Scene->GetRegistry().try_get<T>(m_EntityHandle);
}

template<typename T>
const T* Entity::TryGetComponent() const
{
	VN_CORE_VERIFY(IsValid());
	return std::as_const(m_Scene->GetRegistry()).template try_get<T>(m_EntityHandle);
}

template<typename... T>
bool Entity::HasComponent() const
{
	VN_CORE_VERIFY(IsValid());
	return m_Scene->GetRegistry().all_of<T...>(m_EntityHandle);
}

template<typename... T>
bool Entity::HasAnyComponent() const
{
	VN_CORE_VERIFY(IsValid());
	return m_Scene->GetRegistry().any_of<T...>(m_EntityHandle);
}

template<typename T>
void Entity::RemoveComponent()
{
	VN_CORE_VERIFY(IsValid());
	VN_CORE_VERIFY(m_Scene->GetRegistry().all_of<T>(m_EntityHandle), "Entity doesn't have component!");
	m_Scene->GetRegistry().remove<T>(m_EntityHandle);
}

template<typename T>
void Entity::RemoveComponentIfExists()
{
	VN_CORE_VERIFY(IsValid());
	m_Scene->GetRegistry().remove<T>(m_EntityHandle);
}

template<typename T>
Entity Scene::TryGetDescendantEntityWithComponent(Entity entity) const
{
	VN_CORE_VERIFY(entity.IsValid());
	if (entity.HasComponent<T>())
		return entity;
	for (UUID childID : entity.Children())
	{
		if (Entity child = TryGetEntityWithUUID(childID))
		{
			if (Entity found = TryGetDescendantEntityWithComponent<T>(child))
				return found;
		}
	}
	return {};
}

} // namespace Vorna
