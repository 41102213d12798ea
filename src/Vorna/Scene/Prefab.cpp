#include "Vorna/Scene/Prefab.h"

#include "Vorna/Asset/AssetManager.h"
#include "Vorna/Scene/Scene.h"

#include <vector>

namespace Vorna {

Prefab::Prefab() : m_Scene(Scene::CreateEmpty())
{
}

Prefab::~Prefab() = default;

std::pair<std::unordered_set<AssetHandle>, std::unordered_set<AssetHandle>> Prefab::GetAssetList(bool recursive)
{
	Scene::AssetList list = m_Scene->GetAssetList(EntityDomain::Both);
	const Ref<AssetManagerBase> manager = Project::GetAssetManager();
	if (!recursive || !manager)
		return list;

	// Prefabs may name each other (or themselves) through script fields: each is expanded once.
	std::unordered_set<AssetHandle> expanded = { Handle };
	std::vector<AssetHandle> pending(list.first.begin(), list.first.end());
	while (!pending.empty())
	{
		const AssetHandle handle = pending.back();
		pending.pop_back();
		if (expanded.contains(handle) || !manager->IsAssetHandleValid(handle) || manager->GetAssetType(handle) != AssetType::Prefab)
			continue;
		expanded.insert(handle);
		const Ref<Prefab> nested = AssetManager::GetAsset<Prefab>(handle);
		if (!nested)
			continue;
		auto [used, missing] = nested->GetAssetList(false);
		for (AssetHandle usedHandle : used)
		{
			if (list.first.insert(usedHandle).second)
				pending.push_back(usedHandle);
		}
		list.second.merge(missing);
	}
	return list;
}

} // namespace Vorna
