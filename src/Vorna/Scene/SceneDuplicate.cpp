// Entity duplication: the editor's duplicate command and the agent tools copy entities with it.

#include "Vorna/Scene/Scene.h"

#include "Vorna/Core/Assert.h"
#include "Vorna/Animation/MotionGraph/MotionGraph.h"
#include "Vorna/Scene/AnimationComponents.h"
#include "Vorna/Scene/ComponentCopy.h"
#include "Vorna/Scene/ComponentTypeList.h"
#include "Vorna/Scene/Components.h"
#include "Vorna/Scene/EntityTemplates.h"
#include "Vorna/Scene/MujocoComponents.h"
#include "Vorna/Scene/PhysicsComponents.h"
#include "Vorna/Scene/PrefabManager.h"
#include "Vorna/Scene/ScriptComponent.h"
#include "Vorna/Script/ScriptEngine.h"

#include <vector>

namespace Vorna {

namespace {

// The component types a duplicate copies by value, in the order their construction hooks fire:
// the catalogue without the prefab link (copied by rule), then the bodies, which need the colliders.
using DuplicatedTypes = TypeRegistry::InvocationExclude<PrefabComponent>;

// Copies the input values `source` has into the inputs of the same id `target` has, where both
// values are of one kind: primitives whole, float 3-vectors member by member; anything else keeps
// the value the new instance started with.
void CopyInputValues(const MotionGraph::MotionGraph& source, MotionGraph::MotionGraph& target)
{
	static constexpr std::string_view Vec3ClassName = "vec<3,float,0>";
	for (const auto& [id, value] : source.GetInputs())
	{
		Value* destination = target.TryGetInput(id);
		if (!destination || destination->GetKind() != value.GetKind())
			continue;
		if (value.IsPrimitive())
			*destination = value;
		else if (value.IsObject() && value.GetObjectClassName() == Vec3ClassName && destination->GetObjectClassName() == Vec3ClassName
		         && value.Size() >= 3 && destination->Size() >= 3)
		{
			for (uint32_t member = 0; member < 3; ++member)
			{
				const Value& component = value.GetObjectMemberAt(member).Value;
				if (component.IsFloat32())
					destination->SetMember(destination->GetObjectMemberAt(member).Name, Value(component.GetFloat32()));
			}
		}
	}
}

} // namespace

void Scene::DuplicateRobotControllerInstance(Entity target, Entity source)
{
	VN_CORE_VERIFY(target.IsValid(), "Cannot duplicate the motion graph of an invalid entity");
	RobotControllerComponent& controller = target.GetComponent<RobotControllerComponent>();
	if (controller.MotionGraphInstance)
		ReinstantiateMotionGraph(target);

	const RobotControllerComponent* original = source ? source.TryGetComponent<RobotControllerComponent>() : nullptr;
	if (!original || !original->MotionGraphInstance || !controller.MotionGraphInstance
	    || original->MotionGraphInstance == controller.MotionGraphInstance)
		return;
	CopyInputValues(*original->MotionGraphInstance, *target.GetComponent<RobotControllerComponent>().MotionGraphInstance);
}

Entity Scene::DuplicateEntity(Entity entity, bool duplicateAsPrefabChild)
{
	VN_CORE_VERIFY(entity.IsValid(), "Cannot duplicate an invalid entity");
	std::vector<Entity> scriptsToStart;
	Entity copy = DuplicateSubtree(entity, duplicateAsPrefabChild, scriptsToStart);

	// The copy joins the source's parent as its last child; a root's copy is a root.
	if (Entity parent = entity.GetParent())
		copy.SetParent(parent);
	// Skinned submeshes and animation graphs of the copy follow the copy's own bone entities.
	BuildBoneEntityIds(copy);
	StartEntityScripts(*this, scriptsToStart);
	return copy;
}

Entity Scene::DuplicateSubtree(Entity source, bool duplicateAsPrefabChild, std::vector<Entity>& scriptsToStart)
{
	VN_CORE_VERIFY(source.IsValid(), "Cannot duplicate an invalid entity");
	Entity copy = CreateEntity();
	const ECS::EntityHandle from = source.GetHandle();
	const ECS::EntityHandle to = copy.GetHandle();

	DuplicatedTypes::InvokeLambda([&]<typename T>(std::type_identity<T>) { CopyComponentAcross<T>(m_Registry, from, m_Registry, to); });
	CopyComponentAcross<RigidBodyComponent>(m_Registry, from, m_Registry, to);
	CopyComponentAcross<CharacterControllerComponent>(m_Registry, from, m_Registry, to);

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
		DuplicateSubtree(child, childrenAsPrefabChild, scriptsToStart).SetParent(copy);
	}

	// Runtime instances of the copy's own, once its children exist: the MuJoCo instance builds from
	// the subtree, and the robot controller binds to that instance.
	if (copy.HasComponent<AnimationComponent>())
		DuplicateAnimationInstance(copy, source);
	if (copy.HasComponent<MujocoSceneComponent>())
		DuplicateMujocoSceneInstance(copy, source, nullptr);
	if (copy.HasComponent<RobotControllerComponent>())
		DuplicateRobotControllerInstance(copy, source);

	// A collider without a body is static in a running scene only when it is given a body.
	if (!m_IsEditorScene && !copy.HasComponent<RigidBodyComponent>()
		&& copy.HasAnyComponent<BoxColliderComponent, SphereColliderComponent, CapsuleColliderComponent, MeshColliderComponent>())
		copy.AddComponent<RigidBodyComponent>();

	if (const ScriptComponent* script = copy.TryGetComponent<ScriptComponent>())
	{
		m_ScriptStorage.InitializeEntityStorage(script->ScriptID, copy.GetUUID());
		m_ScriptStorage.CopyEntityStorage(source.GetUUID(), copy.GetUUID(), m_ScriptStorage, this);
		// The component copy left the source's script object behind; a running copy needs its own.
		if (m_IsPlaying && ScriptEngine::IsValidScript(copy.Domain(), script->ScriptID))
			scriptsToStart.push_back(copy);
	}
	return copy;
}

} // namespace Vorna
