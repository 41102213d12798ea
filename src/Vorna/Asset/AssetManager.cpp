#include "Vorna/Asset/AssetManager.h"

#include <mutex>
#include <unordered_map>

namespace Vorna {

namespace {

struct PlaceholderTable
{
	std::mutex Mutex; // guards Factories
	std::unordered_map<AssetType, std::function<Ref<Asset>()>> Factories;
};

PlaceholderTable& GetPlaceholderTable()
{
	static PlaceholderTable s_Table;
	return s_Table;
}

} // namespace

bool AssetManager::IsAssetHandleValid(AssetHandle handle)
{
	Ref<AssetManagerBase> manager = Project::GetAssetManager();
	return manager && manager->IsAssetHandleValid(handle);
}

Ref<Asset> AssetManager::GetPlaceholderAsset(AssetType type)
{
	std::function<Ref<Asset>()> factory;
	{
		PlaceholderTable& table = GetPlaceholderTable();
		std::scoped_lock lock(table.Mutex);
		const auto it = table.Factories.find(type);
		if (it == table.Factories.end())
			return nullptr;
		factory = it->second;
	}
	return factory();
}

void AssetManager::RegisterPlaceholder(AssetType type, std::function<Ref<Asset>()> factory)
{
	PlaceholderTable& table = GetPlaceholderTable();
	std::scoped_lock lock(table.Mutex);
	table.Factories[type] = std::move(factory);
}

void AssetManager::ReportTypeMismatch(AssetHandle handle, AssetType actualType, AssetType requestedType)
{
	VN_CORE_ERROR_TAG("AssetManager", "Asset {} is of type {}, not the requested {}", handle, Utils::AssetTypeToString(actualType), Utils::AssetTypeToString(requestedType));
}

} // namespace Vorna
