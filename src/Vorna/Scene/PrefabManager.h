#pragma once

#include "Vorna/Core/UUID.h"

#include <memory>
#include <unordered_map>
#include <vector>

namespace Vorna {

class Scene;

// The prefab instances of one scene: for each prefab asset, the root UUIDs of its instances in
// the order they were registered. Instantiation, rebuild and revert come with prefab assets; this
// is the bookkeeping the scene owns from its construction on. Main thread.
class PrefabManager
{
public:
	using InstanceMap = std::unordered_map<UUID, std::vector<UUID>>;

	// An empty manager bound to `scene`, which must outlive it.
	explicit PrefabManager(Scene* scene) : m_Scene(scene) {}

	// A new manager bound to `target` with a copy of this one's instances.
	std::unique_ptr<PrefabManager> Copy(Scene* target) const;

	// Appends the entity to the prefab's instance list, making the list when absent.
	void RegisterEntity(UUID prefab, UUID entity);
	// Removes the entity from the prefab's instance list; nothing when it is not listed.
	void UnregisterEntity(UUID prefab, UUID entity);

	const InstanceMap& GetInstances() const { return m_Instances; }
	InstanceMap& GetInstances() { return m_Instances; }
	Scene* GetScene() const { return m_Scene; }

private:
	Scene* m_Scene;
	InstanceMap m_Instances;
};

} // namespace Vorna
