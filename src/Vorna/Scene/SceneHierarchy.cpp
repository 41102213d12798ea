// The scene's hierarchy operations: world transforms and parenting.
#include "Vorna/Scene/Scene.h"

#include "Vorna/Core/Log.h"
#include "Vorna/Scene/Components.h"
#include "Vorna/Scene/EntityTemplates.h"
#include "Vorna/Scene/TransformHierarchy.h"
#include "Vorna/Scene/WorldTransformCache.h"

#include <algorithm>

namespace Vorna {

namespace {

void AppendDescendants(const Scene& scene, Entity entity, std::vector<UUID>& descendants)
{
	for (UUID childID : entity.Children())
	{
		const Entity child = scene.TryGetEntityWithUUID(childID);
		if (!child)
			continue;
		descendants.push_back(childID);
		AppendDescendants(scene, child, descendants);
	}
}

// The cache of the entity's own scene, which resolves its parent links.
WorldTransformCache& WorldTransformsOf(Entity entity)
{
	VN_CORE_VERIFY(entity.GetScene(), "Entity has no scene");
	return entity.GetScene()->GetWorldTransformCache();
}

void SetWorldValues(TransformComponent& transform, const ResolvedTransform& world)
{
	transform.Translation = world.Translation;
	transform.SetRotation(world.Rotation);
	transform.Scale = world.Scale;
}

} // namespace

ResolvedTransform Scene::GetWorldTransform(Entity entity) const
{
	return WorldTransformsOf(entity).GetWorld(entity.GetHandle());
}

glm::mat4 Scene::GetWorldSpaceTransformMatrix(Entity entity) const
{
	return WorldTransformsOf(entity).GetWorldMatrix(entity.GetHandle());
}

void Scene::GetWorldTransforms(std::span<const Entity> entities, std::span<ResolvedTransform> worlds) const
{
	m_WorldTransforms->GetWorlds(entities, worlds);
}

void Scene::GetWorldSpaceTransformMatrices(std::span<const Entity> entities, std::span<glm::mat4> matrices) const
{
	m_WorldTransforms->GetWorldMatrices(entities, matrices);
}

uint64_t Scene::GetWorldTransformCompositionCount() const
{
	return m_WorldTransforms->GetCompositionCount();
}

TransformComponent Scene::GetWorldSpaceTransform(Entity entity) const
{
	TransformComponent transform = entity.GetComponent<TransformComponent>();
	SetWorldValues(transform, GetWorldTransform(entity));
	return transform;
}

void Scene::SetWorldSpaceTransform(Entity entity, const TransformComponent& worldTransform)
{
	TransformComponent& transform = entity.GetComponent<TransformComponent>();
	const ResolvedTransform world = TransformHierarchy::ResolveLocal(worldTransform);
	if (const Entity parent = entity.GetParent())
		transform = TransformHierarchy::DeriveLocal(GetWorldTransform(parent), world, transform);
	else
		SetWorldValues(transform, world);
}

void Scene::SetWorldSpaceTransformMatrix(Entity entity, const glm::mat4& worldTransform)
{
	VN_CORE_VERIFY(!TransformHierarchy::ContainsShear(worldTransform, 1e-4f), "Scene::SetWorldSpaceTransformMatrix does not accept sheared world transforms");
	TransformComponent world = entity.GetComponent<TransformComponent>();
	world.SetTransform(worldTransform);
	SetWorldSpaceTransform(entity, world);
}

void Scene::ConvertToLocalSpace(Entity entity)
{
	const Entity parent = entity.GetParent();
	if (!parent)
		return;
	TransformComponent& transform = entity.GetComponent<TransformComponent>();
	transform = TransformHierarchy::DeriveLocal(GetWorldTransform(parent), TransformHierarchy::ResolveLocal(transform), transform);
}

void Scene::ConvertToWorldSpace(Entity entity)
{
	if (!entity.GetParent())
		return;
	const ResolvedTransform world = GetWorldTransform(entity);
	SetWorldValues(entity.GetComponent<TransformComponent>(), world);
}

void Scene::ParentEntity(Entity entity, Entity parent)
{
	if (entity == parent)
	{
		VN_CORE_ERROR_TAG("Scene", "Cannot parent entity {} to itself", entity.GetUUID());
		return;
	}

	if (entity.IsAncestorOf(parent))
	{
		// Linking would close a loop: the new parent first takes the entity's place in the tree.
		UnparentEntity(parent, true);
		if (const Entity formerParent = entity.GetParent())
		{
			UnparentEntity(entity, true);
			ParentEntity(parent, formerParent);
		}
	}
	else if (entity.GetParent())
	{
		UnparentEntity(entity, true);
	}

	entity.GetComponent<RelationshipComponent>().ParentHandle = parent.GetUUID();
	parent.Children().push_back(entity.GetUUID());
	ConvertToLocalSpace(entity);
}

void Scene::UnparentEntity(Entity entity, bool convertToWorldSpace)
{
	Entity parent = entity.GetParent();
	if (!parent)
		return;

	std::erase(parent.Children(), entity.GetUUID());
	if (convertToWorldSpace)
		ConvertToWorldSpace(entity);
	entity.GetComponent<RelationshipComponent>().ParentHandle = 0;
}

std::vector<UUID> Scene::GetAllChildren(Entity entity) const
{
	std::vector<UUID> descendants;
	AppendDescendants(*this, entity, descendants);
	return descendants;
}

} // namespace Vorna
