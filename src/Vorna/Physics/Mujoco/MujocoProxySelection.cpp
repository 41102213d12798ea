#include "Vorna/Physics/Mujoco/MujocoProxySelection.h"

#include "Vorna/Scene/Components.h"
#include "Vorna/Scene/EntityTemplates.h"
#include "Vorna/Scene/MujocoComponents.h"
#include "Vorna/Scene/Scene.h"

#include <algorithm>

namespace Vorna {

namespace {

using EqualityType = MujocoEqualityComponent::EqualityType;

void SortByUUID(std::vector<Entity>& entities)
{
	std::sort(entities.begin(), entities.end(), [](const Entity& a, const Entity& b) { return uint64_t(a.GetUUID()) < uint64_t(b.GetUUID()); });
}

UUID SmallestRoot(Scene& scene, UUID root)
{
	uint64_t smallest = root;
	for (ECS::EntityHandle handle : scene.GetAllEntitiesWith<MujocoSceneComponent>())
		smallest = std::min<uint64_t>(smallest, Entity(handle, &scene).GetUUID());
	return smallest;
}

} // namespace

bool MujocoProxySelection::IsProxy(const Entity& entity)
{
	return entity.HasAnyComponent<MujocoBoxColliderComponent, MujocoSphereColliderComponent, MujocoCapsuleColliderComponent,
	                              MujocoCylinderColliderComponent, MujocoMeshColliderComponent>();
}

MujocoProxySelection MujocoProxySelection::ForRoot(Entity root)
{
	Scene& scene = *root.GetScene();
	MujocoProxySelection selection(root, SmallestRoot(scene, root.GetUUID()));

	for (ECS::EntityHandle handle : scene.GetAllEntitiesWith<TransformComponent>())
	{
		const Entity entity(handle, &scene);
		if (IsProxy(entity) && selection.IsWithinModel(entity))
			selection.m_Proxies.push_back(entity);
	}
	SortByUUID(selection.m_Proxies);
	for (const Entity& proxy : selection.m_Proxies)
		selection.m_Included.insert(proxy.GetUUID());

	for (ECS::EntityHandle handle : scene.GetAllEntitiesWith<MujocoEqualityComponent>())
	{
		const Entity entity(handle, &scene);
		const MujocoEqualityComponent& equality = entity.GetComponent<MujocoEqualityComponent>();
		bool included = false;
		switch (equality.Type)
		{
			case EqualityType::Connect:
			case EqualityType::Weld: included = selection.NamesOnlyIncludedProxies(entity, equality.Body2Entity); break;
			case EqualityType::Joint: included = selection.NamesOnlyIncludedProxies(entity, equality.Joint2Entity); break;
			default: included = selection.Owns(entity); break;
		}
		if (included)
			selection.m_Equalities.push_back(entity);
	}
	SortByUUID(selection.m_Equalities);
	return selection;
}

bool MujocoProxySelection::Owns(const Entity& entity) const
{
	return OwnerOf(entity) == m_Root.GetUUID();
}

UUID MujocoProxySelection::OwnerOf(const Entity& entity) const
{
	for (Entity ancestor = entity; ancestor; ancestor = ancestor.GetParent())
	{
		if (ancestor.HasComponent<MujocoSceneComponent>() || ancestor == m_Root)
			return ancestor.GetUUID();
	}
	return m_FirstRoot;
}

bool MujocoProxySelection::IsWithinModel(const Entity& proxy) const
{
	for (Entity ancestor = proxy; ancestor; ancestor = ancestor.GetParent())
	{
		if (IsProxy(ancestor) && ancestor.HasComponent<MujocoJointComponent>() && !Owns(ancestor))
			return false;
	}
	return true;
}

bool MujocoProxySelection::NamesOnlyIncludedProxies(const Entity& entity, UUID other) const
{
	// A named entity that is no proxy at all is left to MuJoCo, which reports the unknown name.
	auto included = [this](const Entity& named) { return !named || !IsProxy(named) || Includes(named.GetUUID()); };
	const Entity otherEntity = other != 0 ? entity.GetScene()->TryGetEntityWithUUID(other) : Entity();
	return included(entity) && included(otherEntity);
}

} // namespace Vorna
