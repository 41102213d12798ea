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
	if (auto it = m_Instances.find(prefab); it != m_Instances.end())
		std::erase(it->second, entity);
}

} // namespace Vorna
