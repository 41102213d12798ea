// Entity duplication: the editor's duplicate command and the agent tools copy entities with it.

#include "Vorna/Scene/Scene.h"

#include "Vorna/Core/Assert.h"
#include "Vorna/Scene/AnimationComponents.h"
#include "Vorna/Scene/ComponentTypeList.h"
#include "Vorna/Scene/Components.h"
#include "Vorna/Scene/EntityTemplates.h"
#include "Vorna/Scene/MujocoComponents.h"
#include "Vorna/Scene/PhysicsComponents.h"
#include "Vorna/Scene/PrefabManager.h"
#include "Vorna/Scene/ScriptComponent.h"

#include <vector>

namespace Vorna {

namespace {

// The component types a duplicate copies by value, in the order their construction hooks fire:
// the catalogue without the prefab link (copied by rule), then the bodies, which need the colliders.
using DuplicatedTypes = TypeRegistry::InvocationExclude<PrefabComponent>;

// A copy that shared the source's managed script object would act on (and, when destroyed, end)
// the source's script; the copy starts without one.
template<typename T>
void DetachFromSource(T&) {}
void DetachFromSource(ScriptComponent& component)
{
	component.ManagedInstance = {};
	component.IsRuntimeInitialized = false;
}

template<typename T>
void CopyComponent(ECS::Registry& registry, ECS::EntityHandle source, ECS::EntityHandle target)
{
	const T* value = registry.try_get<T>(source);
	if (!value)
		return;
	// Copied before the registry is touched: emplacing may move the pool that holds `value`.
	T copy = *value;
	DetachFromSource(copy);
	registry.emplace_or_replace<T>(target, std::move(copy));
}

} // namespace

Entity Scene::DuplicateEntity(Entity entity, bool duplicateAsPrefabChild)
{
	VN_CORE_VERIFY(entity.IsValid(), "Cannot duplicate an invalid entity");
	Entity copy = DuplicateSubtree(entity, duplicateAsPrefabChild);

	// The copy joins the source's parent as its last child; a root's copy is a root.
	if (Entity parent = entity.GetParent())
		copy.SetParent(parent);
	return copy;
}

Entity Scene::DuplicateSubtree(Entity source, bool duplicateAsPrefabChild)
{
	VN_CORE_VERIFY(source.IsValid(), "Cannot duplicate an invalid entity");
	Entity copy = CreateEntity();
	const ECS::EntityHandle from = source.GetHandle();
	const ECS::EntityHandle to = copy.GetHandle();

	DuplicatedTypes::InvokeLambda([&]<typename T>(std::type_identity<T>) { CopyComponent<T>(m_Registry, from, to); });
	CopyComponent<RigidBodyComponent>(m_Registry, from, to);
	CopyComponent<CharacterControllerComponent>(m_Registry, from, to);

	// A prefab root's copy is a new instance of the prefab, and its descendants stay linked to it;
	// a lone part of an instance is no longer one.
	bool childrenAsPrefabChild = false;
	if (const PrefabComponent* link = source.TryGetComponent<PrefabComponent>())
	{
		if (link->IsRoot() || duplicateAsPrefabChild)
		{
			if (link->IsRoot())
				m_PrefabManager->RegisterEntity(link->Prefab, copy.GetUUID());
			PrefabComponent linkCopy = *link;
			linkCopy.Entity = copy.GetUUID();
			copy.AddComponent<PrefabComponent>(std::move(linkCopy));
			childrenAsPrefabChild = true;
		}
	}

	// A copy of the list: adding entities may move the source's relationship component.
	const std::vector<UUID> children = source.Children();
	for (UUID childID : children)
	{
		Entity child = TryGetEntityWithUUID(childID);
		if (!child)
			continue;
		DuplicateSubtree(child, childrenAsPrefabChild).SetParent(copy);
	}

	// Runtime instances of the copy's own, once its children exist: the MuJoCo instance builds from
	// the subtree, and the robot controller binds to that instance.
	if (copy.HasComponent<AnimationComponent>())
		DuplicateAnimationInstance(copy, source);
	if (copy.HasComponent<MujocoSceneComponent>())
		DuplicateMujocoSceneInstance(copy, source, nullptr);
	if (copy.HasComponent<RobotControllerComponent>())
		ReinstantiateMotionGraph(copy);

	// A collider without a body is static in a running scene only when it is given a body.
	if (!m_IsEditorScene && !copy.HasComponent<RigidBodyComponent>()
		&& copy.HasAnyComponent<BoxColliderComponent, SphereColliderComponent, CapsuleColliderComponent, MeshColliderComponent>())
		copy.AddComponent<RigidBodyComponent>();

	if (const ScriptComponent* script = copy.TryGetComponent<ScriptComponent>())
	{
		m_ScriptStorage.InitializeEntityStorage(script->ScriptID, copy.GetUUID());
		m_ScriptStorage.CopyEntityStorage(source.GetUUID(), copy.GetUUID(), m_ScriptStorage, this);
	}
	return copy;
}

} // namespace Vorna
