#pragma once

#include "Vorna/Core/Ref.h"
#include "Vorna/Core/UUID.h"
#include "Vorna/Scene/Entity.h"
#include "Vorna/Scene/PrefabDifferences.h"

#include <glm/fwd.hpp>

#include <memory>
#include <unordered_map>
#include <vector>

namespace Vorna {

class Prefab;
class Scene;

// The state of one propagation (shared by every instance it reaches) or one revert. It keeps the
// prefab and the instances' scene alive meanwhile.
struct PrefabSyncContext
{
	Ref<Prefab> PrefabAsset;
	Ref<Scene> TargetScene;
	const PrefabChangeMap* ChangeMap = nullptr; // not owned
	bool FullSync = false;                      // every type counts as changed; marks and opt-outs ignored
	// The top of the instance a revert starts at: it keeps its placement and name.
	UUID KeepPlacementOf = 0;

	// Releases the scene, then the prefab.
	~PrefabSyncContext();
};

// The prefab instances of one scene and their making: for each prefab asset, the root UUIDs of
// its instances (the roots of nested instances under the nested prefab), and the copying of a
// prefab's template entities into the scene. The scene owns it from its construction on; Play and
// Simulate copies get a copy of their own. Main thread.
class PrefabManager
{
public:
	using InstanceMap = std::unordered_map<UUID, std::vector<UUID>>;

	// An empty manager bound to `scene`, which must outlive it.
	explicit PrefabManager(Scene* scene) : m_Scene(scene) {}

	// A new manager bound to `target` with a copy of this one's instances.
	std::unique_ptr<PrefabManager> Copy(Scene* target) const;

	// Appends the entity to the prefab's instance list, making the list when absent; a UUID
	// already listed is listed again.
	void RegisterEntity(UUID prefab, UUID entity);
	// Removes the first occurrence of the entity from the prefab's list by moving the list's last
	// UUID into its place; a list left empty goes with its entry. Nothing when it is not listed.
	void UnregisterEntity(UUID prefab, UUID entity);

	// One instance of the prefab in the scene: its root entity (the one named by the prefab's
	// RootEntityID, else the parentless template created last) copied with its subtree, placed
	// under `parent` when that is an entity of this scene, else at the scene root named after the
	// prefab file. Each given vector replaces the instance root's own: translation, Euler rotation
	// in radians, scale. The null entity, nothing made, for a null prefab or one without a
	// parentless entity.
	Entity InstantiatePrefab(const Ref<Prefab>& prefab, const glm::vec3* translation, const glm::vec3* rotation, const glm::vec3* scale,
	                         Entity parent);
	// The copy of the template entity `source` (valid; fatal otherwise) and of its subtree, linked
	// to its template, as an instance of `prefab`, placed and transformed as InstantiatePrefab
	// says. References between the copied entities (equality and compound collider entities,
	// entity fields of scripts) are turned to the copies. In a playing scene the copies' scripts
	// are created and their "OnCreate" called, children before parents.
	Entity CreateEntityFromPrefab(Entity source, Entity parent, UUID prefab, const glm::vec3* translation, const glm::vec3* rotation,
	                              const glm::vec3* scale);

	// Brings every registered instance of the prefab in this scene in line with it, each tree
	// once: the component types `changes` lists per prefab entity (unless overridden or opted out
	// of), the flags, the children, the bones and, where the script changed, the script state.
	// Nothing for a prefab without instances here or one the asset manager does not give.
	void PropagateChanges(UUID prefab, const PrefabChangeMap& changes);
	// One instance entity (valid; fatal otherwise) and its subtree, from its source entity in the
	// context's prefab; `prefab` names the prefab whose children may be made or dropped below it.
	void ApplyPrefabChangesToEntity(PrefabSyncContext& context, Entity entity, UUID prefab);
	// Matches the children of `instanceParent` to those of `source`: matched ones are updated,
	// missing ones made (unless the parent opts out, outside full sync), and children of `prefab`
	// that the source no longer has destroyed with their subtrees.
	void ReconcileChildren(PrefabSyncContext& context, Entity instanceParent, Entity source, UUID prefab);

	// Makes the entity's prefab anew from the instance at `entity` (restoring a prefab the project
	// lost as "Prefabs/<tag>.vprefab"), writes its file, then replaces the instance by a new one
	// at the same place. Logged on the editor console; the instance stays when a step fails.
	void RebuildPrefab(Entity entity, bool reconstructMissingRoot);
	// Returns the entity (which must have a prefab link) and its subtree to its prefab: every
	// component, mark and child follows the prefab, except that the top of an instance keeps its
	// transform and tag. Logged, nothing changed, when the prefab cannot be had.
	void RevertToPrefab(Entity entity);

	const InstanceMap& GetInstances() const { return m_Instances; }
	InstanceMap& GetInstances() { return m_Instances; }
	Scene* GetScene() const { return m_Scene; }

private:
	Scene* m_Scene;
	InstanceMap m_Instances;
};

} // namespace Vorna
