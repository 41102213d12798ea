// The play copy: the scene that Play and Simulate run instead of the edited one.

#include "Vorna/Scene/Scene.h"

#include "Vorna/Physics/Mujoco/MujocoSceneInstance.h"
#include "Vorna/Scene/AnimationComponents.h"
#include "Vorna/Scene/ComponentTypeList.h"
#include "Vorna/Scene/Components.h"
#include "Vorna/Scene/EntityTemplates.h"
#include "Vorna/Scene/PhysicsComponents.h"
#include "Vorna/Scene/PrefabManager.h"
#include "Vorna/Scene/ScriptComponent.h"

#include <unordered_map>

namespace Vorna {

namespace {

using HandleMap = std::unordered_map<UUID, ECS::EntityHandle>; // source UUID → target handle

// Runtime objects belong to the running scene that made them; a copy starts without them.
template<typename T>
void ClearRuntimeState(T&) {}
void ClearRuntimeState(RigidBody2DComponent& component) { component.RuntimeBody = nullptr; }
void ClearRuntimeState(BoxCollider2DComponent& component) { component.RuntimeFixture = nullptr; }
void ClearRuntimeState(CircleCollider2DComponent& component) { component.RuntimeFixture = nullptr; }
void ClearRuntimeState(ScriptComponent& component)
{
	component.ManagedInstance = {};
	component.IsRuntimeInitialized = false;
}

// Copies every T of the source's copied entities onto their targets, replacing a T already there.
template<typename T>
void CopyComponents(ECS::Registry& source, ECS::Registry& target, const HandleMap& copied)
{
	for (ECS::EntityHandle handle : source.view<T>())
	{
		const IDComponent* id = source.try_get<IDComponent>(handle);
		if (!id)
			continue;
		auto it = copied.find(id->ID);
		if (it == copied.end())
			continue;
		T& copy = target.emplace_or_replace<T>(it->second, source.get<T>(handle));
		ClearRuntimeState(copy);
	}
}

} // namespace

void Scene::CopyTo(Ref<Scene>& target, EntityDomain domain)
{
	Scene& copy = *target;
	copy.m_Name = m_Name;
	*copy.m_SceneSettings = *m_SceneSettings;
	copy.m_PrefabManager = m_PrefabManager->Copy(&copy);
	copy.m_TimeManager.CopySettingsFrom(m_TimeManager);

	HandleMap copied;
	copied.reserve(m_EntityIDMap.size());
	for (ECS::EntityHandle handle : m_Registry.view<IDComponent>())
	{
		if (m_Registry.get<DomainComponent>(handle).Domain != domain)
			continue;
		const UUID id = m_Registry.get<IDComponent>(handle).ID;
		const TagComponent* tag = m_Registry.try_get<TagComponent>(handle);
		Entity entity = copy.CreateEntityWithID(id, domain, tag ? tag->Tag : std::string(), false);
		copied.emplace(id, entity.GetHandle());
	}
	copy.SortEntities();

	// In list order: the target's construction hooks fire type by type in this order.
	TypeRegistry::InvocationDefault::InvokeLambda([&]<typename T>(std::type_identity<T>) { CopyComponents<T>(m_Registry, copy.m_Registry, copied); });
	// Parent and children UUIDs stay as they are, also where they name entities left out.
	CopyComponents<RelationshipComponent>(m_Registry, copy.m_Registry, copied);
	CopyComponents<RigidBodyComponent>(m_Registry, copy.m_Registry, copied);
	CopyComponents<CharacterControllerComponent>(m_Registry, copy.m_Registry, copied);

	copy.SetViewportBounds(m_ViewportLeft, m_ViewportTop, m_ViewportRight, m_ViewportBottom);

	// Each animated entity of the copy runs its own graph instance; the root-bone transform is a
	// product of the copy's own entities, so the copy computes it.
	for (ECS::EntityHandle handle : copy.m_Registry.view<AnimationComponent>())
	{
		const Entity animated(handle, &copy);
		copy.DuplicateAnimationInstance(animated, Entity());
		AnimationComponent& animation = copy.m_Registry.get<AnimationComponent>(handle);
		animation.RootBoneTransform = copy.FindRootBoneTransform(animated, animation.BoneEntityIds);
	}

	// The copy compiles its own MuJoCo instances; the entries its construction hook made for the
	// source's instances go with the references.
	for (ECS::EntityHandle handle : copy.m_Registry.view<MujocoSceneComponent>())
	{
		copy.m_Registry.get<MujocoSceneComponent>(handle).Instance = nullptr;
		copy.RegisterMujocoInstanceToCache(Entity(handle, &copy));
	}

	m_ScriptStorage.CopyTo(copy.m_ScriptStorage, *this);
}

void Scene::DuplicateAnimationInstance(Entity target, Entity)
{
	AnimationComponent& animation = target.GetComponent<AnimationComponent>();
	if (!animation.AnimationGraphInstance)
		return;
	// The instance's state (clock, pose, queued events) is copied; the copy is a new object with a
	// reference count of its own.
	animation.AnimationGraphInstance = Ref<AnimationGraph::AnimationGraph>::Create(*animation.AnimationGraphInstance);
}

} // namespace Vorna
