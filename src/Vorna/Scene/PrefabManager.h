#pragma once

#include "Vorna/Core/Ref.h"
#include "Vorna/Core/UUID.h"
#include "Vorna/Scene/Entity.h"

#include <glm/fwd.hpp>

#include <memory>
#include <unordered_map>
#include <vector>

namespace Vorna {

class Prefab;
class Scene;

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

	const InstanceMap& GetInstances() const { return m_Instances; }
	InstanceMap& GetInstances() { return m_Instances; }
	Scene* GetScene() const { return m_Scene; }

private:
	Scene* m_Scene;
	InstanceMap m_Instances;
};

} // namespace Vorna
