// Bringing prefab instances in line with their prefab: propagation after a push, and the full
// sync of a revert.

#include "Vorna/Scene/PrefabManager.h"

#include "Vorna/Asset/AssetManager.h"
#include "Vorna/Core/Assert.h"
#include "Vorna/Core/Log.h"
#include "Vorna/Scene/ComponentCopy.h"
#include "Vorna/Scene/ComponentStableName.h"
#include "Vorna/Scene/Components.h"
#include "Vorna/Scene/EntityTemplates.h"
#include "Vorna/Scene/PhysicsComponents.h"
#include "Vorna/Scene/Prefab.h"
#include "Vorna/Scene/Scene.h"
#include "Vorna/Scene/ScriptComponent.h"
#include "Vorna/Script/ScriptEngine.h"

#include <unordered_set>

namespace Vorna {

namespace {

// The first pass: the catalogue without the prefab link, whose flags are merged on their own.
using SyncedTypes = TypeRegistry::InvocationExclude<PrefabComponent>;

// One instance entity being brought in line with its source entity.
struct EntitySync
{
	PrefabSyncContext& Context;
	Entity Instance;
	Entity Source;
	const std::vector<uint64_t>* Changes; // null outside full sync when the entity takes no change
};

// Ends the entity's live script object, if it has one, the way stopping play ends it.
void EndScriptObject(Scene& scene, Entity entity)
{
	EntityScriptStorage* storage = scene.GetScriptStorage().TryGetEntityStorage(entity.GetUUID());
	if (!storage || !storage->Instance)
		return;
	ScriptEngine& engine = ScriptEngine::GetMutable();
	if (engine.GetCurrentScene().Raw() == &scene && ScriptEngine::IsValidScript(entity.Domain(), storage->ScriptID))
	{
		engine.InvokeMethod(storage->Instance, "OnDestroy");
		engine.DestroyInstance(entity.GetUUID(), scene.GetScriptStorage());
	}
	if (ScriptComponent* script = entity.TryGetComponent<ScriptComponent>())
	{
		script->ManagedInstance = {};
		script->IsRuntimeInitialized = false;
	}
}

// Whether the component rule leaves T alone on this entity.
template<typename T>
bool SkipsComponent(EntitySync& sync)
{
	if (sync.Context.FullSync)
	{
		// The top of a reverted instance keeps the placement and name instantiation gave it.
		if constexpr (std::is_same_v<T, TransformComponent> || std::is_same_v<T, TagComponent>)
			return sync.Instance.GetUUID() == sync.Context.KeepPlacementOf;
		return false;
	}
	const PrefabComponent& link = sync.Instance.GetComponent<PrefabComponent>();
	const uint64_t hash = ComponentStableHashOf<T>();
	if (link.IsComponentOverridden(hash) || !sync.Changes || !ListsComponent(*sync.Changes, hash))
		return true;
	// The opt-out stops only the adding of a type the instance lacks.
	return link.IsIgnoringRebuildComponents() && sync.Source.HasComponent<T>() && !sync.Instance.HasComponent<T>();
}

// Copies, replaces or removes T as the source entity has it; the override mark of T goes.
template<typename T>
void ApplyComponent(EntitySync& sync)
{
	if (SkipsComponent<T>(sync))
		return;
	Scene& target = *sync.Context.TargetScene;
	if (sync.Source.HasComponent<T>())
	{
		if constexpr (std::is_same_v<T, ScriptComponent>)
		{
			if (target.IsPlaying())
				EndScriptObject(target, sync.Instance);
		}
		CopyComponentAcross<T>(sync.Source.GetScene()->GetRegistry(), sync.Source.GetHandle(), target.GetRegistry(), sync.Instance.GetHandle());
	}
	else if (sync.Instance.HasComponent<T>())
	{
		if constexpr (std::is_same_v<T, ScriptComponent>)
		{
			if (target.IsPlaying())
				EndScriptObject(target, sync.Instance);
		}
		sync.Instance.RemoveComponent<T>();
	}
	sync.Instance.GetComponent<PrefabComponent>().ClearComponentOverridden(ComponentStableHashOf<T>());
}

// Runtime instances of the entity's own for the types the first pass copied with a shared one.
template<typename T>
void DuplicateRuntimeInstance(EntitySync& sync)
{
	if (SkipsComponent<T>(sync) || !sync.Source.HasComponent<T>() || !sync.Instance.HasComponent<T>())
		return;
	Scene& target = *sync.Context.TargetScene;
	if constexpr (std::is_same_v<T, AnimationComponent>)
		target.DuplicateAnimationInstance(sync.Instance, sync.Source);
	else if constexpr (std::is_same_v<T, MujocoSceneComponent>)
		target.DuplicateMujocoSceneInstance(sync.Instance, sync.Source, nullptr);
	else
		target.DuplicateRobotControllerInstance(sync.Instance, sync.Source);
}

// Root, Overridden and Missing come from the source; the instance's own opt-outs stay.
void MergeFlags(Entity instance, const PrefabComponent& sourceLink)
{
	PrefabComponent& link = instance.GetComponent<PrefabComponent>();
	const PrefabComponent kept = link;
	link.Flags = sourceLink.Flags;
	if (kept.IsIgnoringUpdates())
		link.SetIgnoringUpdates(true);
	if (kept.IsIgnoringRebuildChildren())
		link.SetIgnoringRebuildChildren(true);
	if (kept.IsIgnoringRebuildComponents())
		link.SetIgnoringRebuildComponents(true);
	if (kept.IsSyncPushDisabled())
		link.SetSyncPushDisabled(true);
	link.ClearComponentOverridden(ComponentStableHashOf<PrefabComponent>());
}

// The entity's field values become the source's; in Play its script object is made anew from
// them, the old one ended first so that each entity has one live object.
void SyncScriptState(EntitySync& sync)
{
	Scene& target = *sync.Context.TargetScene;
	const ScriptComponent& script = sync.Instance.GetComponent<ScriptComponent>();
	const UUID scriptID = script.ScriptID;
	const UUID instanceID = sync.Instance.GetUUID();
	if (target.IsPlaying())
		EndScriptObject(target, sync.Instance);

	target.GetScriptStorage().InitializeEntityStorage(scriptID, instanceID);
	Scene& templates = *sync.Source.GetScene();
	// A source without stored values (its script was not loaded when the prefab was read) leaves
	// the class's defaults.
	if (templates.GetScriptStorage().HasEntityStorage(sync.Source.GetUUID()))
		templates.GetScriptStorage().CopyEntityStorage(sync.Source.GetUUID(), instanceID, target.GetScriptStorage(), &templates);

	ScriptEngine& engine = ScriptEngine::GetMutable();
	if (!target.IsPlaying() || !ScriptEngine::IsValidScript(sync.Source.Domain(), scriptID))
		return;
	if (engine.GetCurrentScene().Raw() != &target)
	{
		VN_CORE_ERROR_TAG("Scripting", "Scene {} plays but does not run scripts; the script of entity {} is not started", target.GetName(), instanceID);
		return;
	}
	ManagedObject created = engine.Instantiate(instanceID, target.GetScriptStorage(), uint64_t(instanceID));
	// "OnCreate" may remove the component; the object is recorded before it runs.
	ScriptComponent& live = sync.Instance.GetComponent<ScriptComponent>();
	live.ManagedInstance = created;
	live.IsRuntimeInitialized = bool(created);
	if (created)
		created.InvokeMethod("OnCreate");
}

} // namespace

PrefabSyncContext::~PrefabSyncContext()
{
	TargetScene = nullptr;
	PrefabAsset = nullptr;
}

void PrefabManager::PropagateChanges(UUID prefab, const PrefabChangeMap& changes)
{
	if (!m_Instances.contains(prefab))
		return;
	Ref<Prefab> asset = AssetManager::GetAsset<Prefab>(prefab);
	if (!asset)
		return;

	PrefabSyncContext context { asset, Ref<Scene>(m_Scene), &changes, false };
	std::unordered_set<UUID> visited;
	// From the end, and the list read afresh each step: dropping a vanished UUID moves the last
	// one into its place, and making a child may register a nested instance.
	for (size_t index = m_Instances[prefab].size(); index-- > 0;)
	{
		const auto found = m_Instances.find(prefab);
		if (found == m_Instances.end())
			break;
		std::vector<UUID>& roots = found->second;
		if (index >= roots.size())
			continue;
		Entity entity = m_Scene->TryGetEntityWithUUID(roots[index]);
		if (!entity)
		{
			roots[index] = roots.back();
			roots.pop_back();
			if (roots.empty())
				m_Instances.erase(found);
			continue;
		}
		for (Entity parent = entity.GetParent(); parent; parent = parent.GetParent())
		{
			const PrefabComponent* link = parent.TryGetComponent<PrefabComponent>();
			if (!link || link->Prefab != prefab)
				break;
			entity = parent;
		}
		if (visited.insert(entity.GetUUID()).second)
			ApplyPrefabChangesToEntity(context, entity, prefab);
	}
}

void PrefabManager::ApplyPrefabChangesToEntity(PrefabSyncContext& context, Entity entity, UUID prefab)
{
	VN_CORE_VERIFY(entity.IsValid(), "Cannot bring an invalid entity in line with its prefab");
	const PrefabComponent* link = entity.TryGetComponent<PrefabComponent>();
	if (!link)
		return;
	// The entities of a nested instance name entities of the nested prefab; they follow when that
	// prefab propagates.
	Entity source = context.PrefabAsset->GetScene()->TryGetEntityWithUUID(link->SourceEntity);
	if (!source)
		return;

	const std::vector<uint64_t>* changes = nullptr;
	bool takesChanges = context.FullSync;
	if (!context.FullSync && !link->IsIgnoringUpdates())
	{
		const auto found = context.ChangeMap->find(link->SourceEntity);
		if (found != context.ChangeMap->end())
		{
			changes = &found->second;
			takesChanges = true;
		}
	}

	EntitySync sync { context, entity, source, changes };
	bool scriptChanged = context.FullSync;
	if (takesChanges)
	{
		const bool scriptListed = changes && ListsComponent(*changes, ComponentStableHashOf<ScriptComponent>());
		scriptChanged = scriptChanged || (scriptListed && !link->IsComponentOverridden(ComponentStableHashOf<ScriptComponent>()));
		SyncedTypes::InvokeLambda([&]<typename T>(std::type_identity<T>) { ApplyComponent<T>(sync); });
		ApplyComponent<RigidBodyComponent>(sync);
		ApplyComponent<CharacterControllerComponent>(sync);
		DuplicateRuntimeInstance<AnimationComponent>(sync);
		DuplicateRuntimeInstance<MujocoSceneComponent>(sync);
		DuplicateRuntimeInstance<RobotControllerComponent>(sync);

		const PrefabComponent* sourceLink = source.TryGetComponent<PrefabComponent>();
		if (sourceLink && (context.FullSync || (changes && ListsComponent(*changes, ComponentStableHashOf<PrefabComponent>()))))
			MergeFlags(entity, *sourceLink);
	}

	ReconcileChildren(context, entity, source, prefab);
	m_Scene->BuildBoneEntityIds(entity);

	if (!m_Scene->IsEditorScene() && !entity.HasAnyComponent<RigidBodyComponent, CharacterControllerComponent>()
	    && entity.HasAnyComponent<BoxColliderComponent, SphereColliderComponent, CapsuleColliderComponent, MeshColliderComponent>())
		entity.AddComponent<RigidBodyComponent>();

	if (scriptChanged && entity.HasComponent<ScriptComponent>()
	    && !entity.GetComponent<PrefabComponent>().IsComponentOverridden(ComponentStableHashOf<ScriptComponent>()))
		SyncScriptState(sync);
}

void PrefabManager::ReconcileChildren(PrefabSyncContext& context, Entity instanceParent, Entity source, UUID prefab)
{
	Scene& templates = *source.GetScene();
	std::unordered_map<UUID, Entity> bySource;
	std::unordered_map<UUID, Entity> byNested;
	for (UUID childID : instanceParent.Children())
	{
		Entity child = m_Scene->TryGetEntityWithUUID(childID);
		if (!child)
		{
			VN_CORE_ERROR_TAG("Prefab", "Entity {} lists child {}, which its scene does not hold; skipped", instanceParent.GetUUID(), childID);
			continue;
		}
		const PrefabComponent* link = child.TryGetComponent<PrefabComponent>();
		if (!link)
			continue;
		bySource[link->SourceEntity] = child;
		if (link->NestedPrefabEntityID != 0)
			byNested[link->NestedPrefabEntityID] = child;
	}

	// Copied: reconciling a child may create entities in the prefab's scene no more than in the
	// instance's, but the list must not move under the walk.
	const std::vector<UUID> sourceChildren = source.Children();
	const bool mayCreate = context.FullSync || !instanceParent.GetComponent<PrefabComponent>().IsIgnoringRebuildChildren();
	for (UUID childID : sourceChildren)
	{
		Entity templateChild = templates.TryGetEntityWithUUID(childID);
		if (!templateChild)
		{
			VN_CORE_ERROR_TAG("Prefab", "Prefab {}: entity {} lists child {}, which the prefab does not hold; skipped", prefab, source.GetUUID(), childID);
			continue;
		}
		const PrefabComponent* templateLink = templateChild.TryGetComponent<PrefabComponent>();
		const UUID key = templateLink ? templateLink->SourceEntity : childID;
		Entity match;
		if (const auto nested = byNested.find(childID); nested != byNested.end())
			match = nested->second;
		else if (const auto bySourceID = bySource.find(key); bySourceID != bySource.end())
		{
			match = bySourceID->second;
			match.GetComponent<PrefabComponent>().NestedPrefabEntityID = childID;
		}
		// An entity destroyed by an earlier child's reconciliation is no match any more.
		if (match && !match.IsValid())
			match = {};

		const UUID childPrefab = templateLink && templateLink->Prefab != 0 ? templateLink->Prefab : prefab;
		if (match)
			ApplyPrefabChangesToEntity(context, match, childPrefab);
		else if (mayCreate)
			CreateEntityFromPrefab(templateChild, instanceParent, prefab, nullptr, nullptr, nullptr);
	}

	// Children of this prefab that the source no longer has; user additions without a link and
	// nested instances stay.
	const std::unordered_set<UUID> kept(sourceChildren.begin(), sourceChildren.end());
	std::vector<Entity> stale;
	for (UUID childID : instanceParent.Children())
	{
		Entity child = m_Scene->TryGetEntityWithUUID(childID);
		const PrefabComponent* link = child ? child.TryGetComponent<PrefabComponent>() : nullptr;
		if (link && link->Prefab == prefab && !kept.contains(link->SourceEntity))
			stale.push_back(child);
	}
	for (Entity child : stale)
		m_Scene->DestroyEntity(child, false, true);
}

} // namespace Vorna
