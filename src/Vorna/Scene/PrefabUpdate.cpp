// Pushing an edited prefab instance back into its prefab.

#include "Vorna/Scene/Prefab.h"

#include "Vorna/Core/Log.h"
#include "Vorna/Editor/EditorAppLog.h"
#include "Vorna/Scene/ComponentCopy.h"
#include "Vorna/Scene/ComponentStableName.h"
#include "Vorna/Scene/Components.h"
#include "Vorna/Scene/EntityTemplates.h"
#include "Vorna/Scene/PhysicsComponents.h"
#include "Vorna/Scene/PrefabManager.h"
#include "Vorna/Scene/Scene.h"
#include "Vorna/Scene/ScriptComponent.h"
#include "Vorna/Script/ScriptEngine.h"

#include <unordered_set>

namespace Vorna {

namespace {

// The listed types a push copies; the prefab link is never copied.
using PushedTypes = TypeRegistry::InvocationExclude<PrefabComponent>;

template<typename T>
void PushComponent(Entity instance, Entity counterpart)
{
	CopyComponentAcross<T>(instance.GetScene()->GetRegistry(), instance.GetHandle(), counterpart.GetScene()->GetRegistry(), counterpart.GetHandle());
}

// The counterpart's field values become the instance entity's. A script the engine does not know
// keeps the counterpart's values as they are; an instance entity without values leaves the
// script's defaults.
void PushScriptFields(Entity instance, Entity counterpart)
{
	const ScriptComponent* script = counterpart.TryGetComponent<ScriptComponent>();
	if (!script || !ScriptEngine::IsValidScript(counterpart.Domain(), script->ScriptID))
		return;
	Scene& prefabScene = *counterpart.GetScene();
	Scene& instanceScene = *instance.GetScene();
	prefabScene.GetScriptStorage().InitializeEntityStorage(script->ScriptID, counterpart.GetUUID());
	if (instanceScene.GetScriptStorage().HasEntityStorage(instance.GetUUID()))
		instanceScene.GetScriptStorage().CopyEntityStorage(instance.GetUUID(), counterpart.GetUUID(), prefabScene.GetScriptStorage(), &instanceScene);
}

} // namespace

void Prefab::Update(Entity entity, bool serialize)
{
	if (!entity.IsValid())
	{
		EditorAppLog::Error("Cannot push an invalid entity into prefab {}", Handle);
		return;
	}
	Entity root = entity;
	for (Entity current = entity; current;)
	{
		const PrefabComponent* link = current.TryGetComponent<PrefabComponent>();
		if (!link || link->Prefab != Handle)
			break;
		root = current;
		current = current.GetParent();
	}

	const PrefabComponent* link = root.TryGetComponent<PrefabComponent>();
	if (!link || link->Prefab != Handle)
	{
		EditorAppLog::Error("Entity {} is not part of an instance of prefab {} - nothing pushed.", root.GetUUID(), Handle);
		return;
	}
	const PrefabComponent& rootLink = *link;
	Entity sourceRoot = m_Scene->TryGetEntityWithUUID(rootLink.SourceEntity);
	if (!sourceRoot)
	{
		EditorAppLog::Error("Could not find source prefab root entity (SourceID: {}) for prefab (ID: {}) requested from entity {} - aborting update.",
		                    rootLink.SourceEntity, Handle, root.GetUUID());
		return;
	}

	PrefabChangeMap changes = CalculatePrefabDifferences(sourceRoot, root, PrefabDiffMethod::Compare);
	// The top's name and placement are the instance's own (instantiation gives them), as a revert
	// keeps them too: they neither make an instance differ nor move the prefab.
	if (const auto top = changes.find(sourceRoot.GetUUID()); top != changes.end())
	{
		std::erase(top->second, ComponentStableHashOf<TagComponent>());
		std::erase(top->second, ComponentStableHashOf<TransformComponent>());
		if (top->second.empty())
			changes.erase(top);
	}
	if (changes.empty())
		return;
	Entity newRoot = UpdatePrefabFromEntity(root, changes);
	if (!newRoot)
		return;
	m_RootEntity = newRoot;
	m_Scene->BuildBoneEntityIds(m_RootEntity);

	// Instances must not follow a prefab whose file still holds the old state.
	if (serialize && !WriteFile())
	{
		EditorAppLog::Error("Prefab {} could not be written; its other instances were not updated", Handle);
		return;
	}
	const UUID prefab = root.GetComponent<PrefabComponent>().Prefab;
	root.GetScene()->GetPrefabManager().PropagateChanges(prefab, changes);
}

Entity Prefab::UpdatePrefabFromEntity(Entity instanceEntity, const PrefabChangeMap& changes)
{
	if (changes.empty() || !instanceEntity.IsValid())
		return {};
	const PrefabComponent* link = instanceEntity.TryGetComponent<PrefabComponent>();
	if (link && link->IsSyncPushDisabled())
		return {};

	// Its counterpart: through the nested link for any linked entity, else through the source
	// link for an entity of this prefab.
	Entity counterpart;
	if (link && link->Prefab != 0)
	{
		counterpart = m_Scene->TryGetEntityWithUUID(link->NestedPrefabEntityID);
		if (!counterpart && link->Prefab == Handle)
			counterpart = m_Scene->TryGetEntityWithUUID(link->SourceEntity);
	}

	Scene& instanceScene = *instanceEntity.GetScene();
	if (!counterpart)
	{
		counterpart = CreatePrefabFromEntity(instanceEntity, false, false);
		if (!counterpart)
			return {};
		PrefabComponent& newLink = instanceEntity.AddOrGetComponent<PrefabComponent>();
		if (newLink.Prefab == 0 || newLink.Prefab == Handle)
		{
			newLink.SourceEntity = counterpart.GetUUID();
			newLink.Prefab = Handle;
		}
		newLink.NestedPrefabEntityID = counterpart.GetUUID();
		if (Entity parent = instanceEntity.GetParent())
		{
			const PrefabComponent* parentLink = parent.TryGetComponent<PrefabComponent>();
			if (Entity parentCounterpart = parentLink ? m_Scene->TryGetEntityWithUUID(parentLink->SourceEntity) : Entity())
				counterpart.SetParent(parentCounterpart);
		}
	}
	else if (link->Prefab != Handle)
	{
		// A nested instance's own state belongs to its prefab; here only its placement counts.
		PushComponent<TransformComponent>(instanceEntity, counterpart);
	}
	else if (const auto entry = changes.find(link->SourceEntity); entry != changes.end())
	{
		const std::vector<uint64_t>& listed = entry->second;
		PushedTypes::InvokeLambda([&]<typename T>(std::type_identity<T>) {
			if (ListsComponent(listed, ComponentStableHashOf<T>()))
				PushComponent<T>(instanceEntity, counterpart);
		});
		PushComponent<RigidBodyComponent>(instanceEntity, counterpart);
		PushComponent<CharacterControllerComponent>(instanceEntity, counterpart);
		if (counterpart.HasComponent<AnimationComponent>())
			instanceScene.DuplicateAnimationInstance(counterpart, instanceEntity);
		if (counterpart.HasComponent<MujocoSceneComponent>())
			instanceScene.DuplicateMujocoSceneInstance(counterpart, instanceEntity, nullptr);
		if (counterpart.HasComponent<RobotControllerComponent>())
			instanceScene.DuplicateRobotControllerInstance(counterpart, instanceEntity);
		counterpart.GetComponent<PrefabComponent>().ClearAllOverrides();
		instanceEntity.GetComponent<PrefabComponent>().ClearAllOverrides();
	}

	// Copied: a new child's counterpart is parented below, which leaves this list alone, but a
	// damaged list may name entities the scene does not hold.
	const std::vector<UUID> children = instanceEntity.Children();
	for (UUID childID : children)
	{
		Entity child = instanceScene.TryGetEntityWithUUID(childID);
		if (!child)
		{
			VN_CORE_ERROR_TAG("Prefab", "Entity {} lists child {}, which its scene does not hold; skipped", instanceEntity.GetUUID(), childID);
			continue;
		}
		if (Entity childCounterpart = UpdatePrefabFromEntity(child, changes))
			childCounterpart.SetParent(counterpart);
	}

	// Prefab children no instance child stands for any more were deleted on the instance.
	std::vector<UUID> removed = counterpart.Children();
	std::unordered_set<UUID> present;
	for (UUID childID : children)
	{
		Entity child = instanceScene.TryGetEntityWithUUID(childID);
		const PrefabComponent* childLink = child ? child.TryGetComponent<PrefabComponent>() : nullptr;
		if (!childLink)
			continue;
		const bool ownEntity = childLink->Prefab == 0 || childLink->Prefab == Handle;
		present.insert(ownEntity ? childLink->SourceEntity : childLink->NestedPrefabEntityID);
	}
	std::erase_if(removed, [&](UUID childID) { return present.contains(childID); });
	for (UUID childID : removed)
		m_Scene->DestroyEntity(childID, false, true);

	PushScriptFields(instanceEntity, counterpart);
	return counterpart;
}

} // namespace Vorna
