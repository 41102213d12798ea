#pragma once

#include "Vorna/Asset/AssetManager/AssetManagerBase.h"

#include <atomic>
#include <cstdint>
#include <shared_mutex>
#include <unordered_set>

namespace Vorna {

class AssetPack;
class RuntimeAssetSystem;
class Scene;

// The asset manager of a built game: every asset comes from one asset pack, looked up under the
// scene loaded last (the pack files assets under the scenes that use them). No registry, no
// metadata, no file watching, no dependencies. The loaded-asset table belongs to the main
// thread; other threads read through the asset thread's copy.
class RuntimeAssetManager : public AssetManagerBase
{
public:
	// Starts the asset thread and rebuilds the importer's serializer table.
	RuntimeAssetManager();
	~RuntimeAssetManager() override;

	void Shutdown() override;

	// The loaded asset's type (loading it when needed); None when it cannot be had.
	AssetType GetAssetType(AssetHandle handle) override;
	Ref<Asset> GetAsset(AssetHandle handle) override;
	AsyncAssetResult<Asset> GetAssetAsync(AssetHandle handle) override;

	void AddMemoryOnlyAsset(Ref<Asset> asset) override;
	bool ReloadData(AssetHandle handle) override;
	void ReloadDataAsync(AssetHandle handle) override;
	// Packs never change: asking for a file check at runtime is a bug (fatal).
	bool EnsureCurrent(AssetHandle handle) override;
	bool EnsureAllLoadedCurrent() override;
	bool IsAssetHandleValid(AssetHandle handle) override;
	Ref<Asset> GetMemoryAsset(AssetHandle handle) override;
	bool IsAssetLoaded(AssetHandle handle) override;
	bool IsAssetValid(AssetHandle handle) override;
	bool IsAssetMissing(AssetHandle handle) override;
	bool IsMemoryAsset(AssetHandle handle) override;
	bool IsPhysicalAsset(AssetHandle handle) override;
	void UnloadAsset(AssetHandle handle) override;
	void RemoveAsset(AssetHandle handle) override;

	// No dependency tracking at runtime: these do nothing, and the sets are empty.
	void RegisterDependency(AssetHandle, AssetHandle) override {}
	void DeregisterDependency(AssetHandle, AssetHandle) override {}
	void DeregisterDependencies(AssetHandle) override {}
	std::unordered_set<AssetHandle> GetDependencies(AssetHandle) override { return {}; }

	void SyncWithAssetThread() override;

	// Memory assets and loaded assets of the type; assets only in the pack are not listed.
	std::unordered_set<AssetHandle> GetAllAssetsWithType(AssetType type) override;
	const AssetMap& GetLoadedAssets() override { return m_LoadedAssets; }

	// The pack every asset comes from; once, right after construction. Main thread.
	void SetAssetPack(Ref<AssetPack> pack);
	// Reads the scene from the pack and makes it the current scene; null (the current scene
	// unchanged) when the pack has no such scene. Main thread.
	Ref<Scene> LoadScene(AssetHandle sceneHandle);
	AssetHandle GetCurrentSceneHandle() const { return m_CurrentSceneHandle.load(); }
	// True while a background load of the handle is queued and not yet taken in. Main thread.
	bool IsAssetPending(AssetHandle handle) const { return m_PendingAssets.contains(handle); }

private:
	AssetMap m_LoadedAssets;                       // main thread only
	std::unordered_set<AssetHandle> m_PendingAssets; // main thread only
	AssetMap m_MemoryAssets;
	std::shared_mutex m_MemoryAssetsMutex; // guards m_MemoryAssets
	Ref<AssetPack> m_AssetPack;
	// Written on the main thread; atomic because GetAsset from other threads reads it too.
	std::atomic<uint64_t> m_CurrentSceneHandle = 0;
	Ref<RuntimeAssetSystem> m_AssetThread;
};

} // namespace Vorna
