#pragma once

#include "Vorna/Asset/AssetManager/AssetManagerBase.h"

#include <map>
#include <string>
#include <vector>

namespace Vorna::TestSupport {

// An asset manager that serves a fixed set of in-memory assets and records dependency calls.
class FakeAssetManager : public AssetManagerBase
{
public:
	AssetMap Known;
	AssetMap MemoryAssets;
	std::vector<std::pair<AssetHandle, AssetHandle>> RegisteredDependencies; // (dependency, dependent)

	void Shutdown() override {}
	AssetType GetAssetType(AssetHandle handle) override
	{
		Ref<Asset> asset = GetAsset(handle);
		return asset ? asset->GetAssetType() : AssetType::None;
	}
	Ref<Asset> GetAsset(AssetHandle handle) override
	{
		if (auto it = MemoryAssets.find(handle); it != MemoryAssets.end())
			return it->second;
		auto it = Known.find(handle);
		return it == Known.end() ? nullptr : it->second;
	}
	AsyncAssetResult<Asset> GetAssetAsync(AssetHandle handle) override { return { GetAsset(handle), true }; }
	void AddMemoryOnlyAsset(Ref<Asset> asset) override { MemoryAssets[asset->Handle] = asset; }
	bool ReloadData(AssetHandle) override { return false; }
	void ReloadDataAsync(AssetHandle) override {}
	bool EnsureCurrent(AssetHandle) override { return false; }
	bool EnsureAllLoadedCurrent() override { return false; }
	bool IsAssetHandleValid(AssetHandle handle) override { return GetAsset(handle) != nullptr; }
	Ref<Asset> GetMemoryAsset(AssetHandle handle) override
	{
		auto it = MemoryAssets.find(handle);
		return it == MemoryAssets.end() ? nullptr : it->second;
	}
	bool IsAssetLoaded(AssetHandle handle) override { return Known.contains(handle); }
	bool IsAssetValid(AssetHandle handle) override { return GetAsset(handle) != nullptr; }
	bool IsAssetMissing(AssetHandle) override { return false; }
	bool IsMemoryAsset(AssetHandle handle) override { return MemoryAssets.contains(handle); }
	bool IsPhysicalAsset(AssetHandle handle) override { return !IsMemoryAsset(handle); }
	void UnloadAsset(AssetHandle handle) override
	{
		MemoryAssets.erase(handle);
		Known.erase(handle);
	}
	void RemoveAsset(AssetHandle handle) override { UnloadAsset(handle); }
	void RegisterDependency(AssetHandle dependency, AssetHandle dependent) override { RegisteredDependencies.emplace_back(dependency, dependent); }
	void DeregisterDependency(AssetHandle, AssetHandle) override {}
	void DeregisterDependencies(AssetHandle) override {}
	std::unordered_set<AssetHandle> GetDependencies(AssetHandle) override { return {}; }
	void SyncWithAssetThread() override {}
	std::unordered_set<AssetHandle> GetAllAssetsWithType(AssetType) override { return {}; }
	const AssetMap& GetLoadedAssets() override { return Known; }
};

} // namespace Vorna::TestSupport
