#include "Vorna/Scene/PrefabInstantiation.h"

#include "Vorna/Core/Log.h"
#include "Vorna/Scene/ComponentTypeList.h"
#include "Vorna/Scene/Components.h"
#include "Vorna/Scene/EntityTemplates.h"
#include "Vorna/Scene/PhysicsComponents.h"
#include "Vorna/Scene/Prefab.h"
#include "Vorna/Scene/PrefabManager.h"
#include "Vorna/Scene/Scene.h"
#include "Vorna/Scene/ScriptComponent.h"

#include <glm/vec3.hpp>

namespace Vorna {

namespace {

// The link is made per copy; the other catalogue types are copied as they are.
using InstantiatedTypes = TypeRegistry::InvocationExclude<PrefabComponent>;

template<typename T>
void CopyAcross(const ECS::Registry& source, ECS::EntityHandle from, ECS::Registry& target, ECS::EntityHandle to)
{
	if (const T* value = source.try_get<T>(from))
		target.emplace_or_replace<T>(to, *value);
}

Entity FindPrefabRoot(Scene& prefabScene)
{
	Entity root;
	for (ECS::EntityHandle handle : prefabScene.GetAllEntitiesWith<IDComponent, RelationshipComponent>())
	{
		if (prefabScene.GetRegistry().get<RelationshipComponent>(handle).ParentHandle != 0)
			continue;
		if (!root || ECS::EntityTraits::ToIntegral(handle) < ECS::EntityTraits::ToIntegral(root.GetHandle()))
			root = Entity(handle, &prefabScene);
	}
	return root;
}

// A copy of `source`, an entity of the prefab's scene, and of its subtree in `scene`.
Entity CopySubtree(Scene& scene, UUID prefab, Scene& prefabScene, Entity source, bool isRoot)
{
	Entity copy = scene.CreateEntity();
	const ECS::Registry& from = prefabScene.GetRegistry();
	ECS::Registry& to = scene.GetRegistry();
	InstantiatedTypes::InvokeLambda([&]<typename T>(std::type_identity<T>) { CopyAcross<T>(from, source.GetHandle(), to, copy.GetHandle()); });
	// The bodies after the colliders, whose shapes they are made from.
	CopyAcross<RigidBodyComponent>(from, source.GetHandle(), to, copy.GetHandle());
	CopyAcross<CharacterControllerComponent>(from, source.GetHandle(), to, copy.GetHandle());

	PrefabComponent link;
	link.Prefab = prefab;
	link.SourceEntity = source.GetUUID();
	link.Entity = copy.GetUUID();
	link.SetRoot(isRoot);
	copy.AddComponent<PrefabComponent>(std::move(link));
	if (isRoot)
		scene.GetPrefabManager().RegisterEntity(prefab, copy.GetUUID());

	if (const ScriptComponent* script = copy.TryGetComponent<ScriptComponent>())
	{
		scene.GetScriptStorage().InitializeEntityStorage(script->ScriptID, copy.GetUUID());
		prefabScene.GetScriptStorage().CopyEntityStorage(source.GetUUID(), copy.GetUUID(), scene.GetScriptStorage());
	}

	for (UUID childID : source.Children())
	{
		if (Entity child = prefabScene.TryGetEntityWithUUID(childID))
			CopySubtree(scene, prefab, prefabScene, child, false).SetParent(copy);
	}
	return copy;
}

} // namespace

Entity InstantiatePrefab(Scene& scene, const Ref<Prefab>& prefab, const glm::vec3* translation, const glm::vec3* rotation, const glm::vec3* scale)
{
	if (!prefab)
		return {};
	Scene& prefabScene = *prefab->GetScene();
	const Entity source = FindPrefabRoot(prefabScene);
	if (!source)
		return {};

	Entity root = CopySubtree(scene, prefab->Handle, prefabScene, source, true);
	TransformComponent& transform = root.GetComponent<TransformComponent>();
	if (translation)
		transform.Translation = *translation;
	if (rotation)
		transform.SetRotationEuler(*rotation);
	if (scale)
		transform.Scale = *scale;
	return root;
}

Entity InstantiateChildPrefab(Scene& scene, const Ref<Prefab>& prefab, Entity parent, const glm::vec3* translation, const glm::vec3* rotation,
                              const glm::vec3* scale)
{
	VN_CORE_INFO_TAG("Scene", "Scene::InstantiateChild called");
	Entity root = InstantiatePrefab(scene, prefab, translation, rotation, scale);
	if (root && parent && parent.GetScene() == &scene)
		root.SetParent(parent);
	return root;
}

} // namespace Vorna
