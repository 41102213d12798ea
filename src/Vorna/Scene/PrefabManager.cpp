#include "Vorna/Scene/PrefabManager.h"

#include <algorithm>

namespace Vorna {

std::unique_ptr<PrefabManager> PrefabManager::Copy(Scene* target) const
{
	auto copy = std::make_unique<PrefabManager>(target);
	copy->m_Instances = m_Instances;
	return copy;
}

void PrefabManager::RegisterEntity(UUID prefab, UUID entity)
{
	m_Instances[prefab].push_back(entity);
}

void PrefabManager::UnregisterEntity(UUID prefab, UUID entity)
{
	const auto it = m_Instances.find(prefab);
	if (it == m_Instances.end())
		return;
	std::vector<UUID>& roots = it->second;
	const auto found = std::ranges::find(roots, entity);
	if (found == roots.end())
		return;
	// Order is not kept: the registry is a set that may hold repeats, and this is cheap.
	*found = roots.back();
	roots.pop_back();
	if (roots.empty())
		m_Instances.erase(it);
}

} // namespace Vorna
