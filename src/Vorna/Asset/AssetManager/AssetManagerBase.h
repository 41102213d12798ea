#pragma once

#include "Vorna/Asset/Asset.h"

#include <unordered_map>
#include <unordered_set>

namespace Vorna {

// What an asynchronous request gives back: the asset once it is ready, until then the
// placeholder of its type (or null).
template<typename T>
struct AsyncAssetResult
{
	Ref<T> Asset;
	bool IsReady = false;

	AsyncAssetResult() = default;
	AsyncAssetResult(const Ref<T>& asset, bool isReady) : Asset(asset), IsReady(isReady) {}

	template<typename T2>
	AsyncAssetResult(const AsyncAssetResult<T2>& other) : Asset(other.Asset.template As<T>()), IsReady(other.IsReady) {}

	operator Ref<T>() const { return Asset; }
	operator bool() const { return IsReady; }
};

using AssetMap = std::unordered_map<AssetHandle, Ref<Asset>>;

// The interface of the asset manager that serves the active project: the editor's, reading the
// project's files, or the runtime's, reading an asset pack. Callers reach it through the static
// facade AssetManager and never know which one is active.
class AssetManagerBase : public RefCounted
{
public:
	virtual ~AssetManagerBase() = default;

	// Stops the asset thread, drops undelivered results and unloads every asset.
	virtual void Shutdown() = 0;

	// None for an unknown handle.
	virtual AssetType GetAssetType(AssetHandle handle) = 0;
	// A memory asset, else the loaded asset, else loads it now; null for an unknown handle or a
	// failed load. Any thread (other threads load through the asset thread).
	virtual Ref<Asset> GetAsset(AssetHandle handle) = 0;
	// Ready at once for a memory or loaded asset; otherwise queues one background load and returns
	// the placeholder of the type with IsReady false.
	virtual AsyncAssetResult<Asset> GetAssetAsync(AssetHandle handle) = 0;

	// Stores the asset under its own handle, replacing a memory asset with that handle.
	virtual void AddMemoryOnlyAsset(Ref<Asset> asset) = 0;
	// Loads the asset again now and replaces the loaded entry; true when a new asset was loaded.
	virtual bool ReloadData(AssetHandle handle) = 0;
	virtual void ReloadDataAsync(AssetHandle handle) = 0;
	// Reloads the asset when its file changed since it was loaded; true when it did.
	virtual bool EnsureCurrent(AssetHandle handle) = 0;
	virtual bool EnsureAllLoadedCurrent() = 0;
	// True for a memory asset or a handle the manager's source knows; never loads.
	virtual bool IsAssetHandleValid(AssetHandle handle) = 0;
	virtual Ref<Asset> GetMemoryAsset(AssetHandle handle) = 0;
	virtual bool IsAssetLoaded(AssetHandle handle) = 0;
	virtual bool IsAssetValid(AssetHandle handle) = 0;
	virtual bool IsAssetMissing(AssetHandle handle) = 0;
	virtual bool IsMemoryAsset(AssetHandle handle) = 0;
	virtual bool IsPhysicalAsset(AssetHandle handle) = 0;
	// Drops the asset from the memory and loaded tables; an absent handle is no error.
	virtual void UnloadAsset(AssetHandle handle) = 0;
	// Unloads it; the editor also forgets its registry entry.
	virtual void RemoveAsset(AssetHandle handle) = 0;

	// Records that `dependent` uses `dependency`.
	virtual void RegisterDependency(AssetHandle dependency, AssetHandle dependent) = 0;
	virtual void DeregisterDependency(AssetHandle dependency, AssetHandle dependent) = 0;
	virtual void DeregisterDependencies(AssetHandle dependent) = 0;
	// A copy of the set of assets the handle depends on.
	virtual std::unordered_set<AssetHandle> GetDependencies(AssetHandle handle) = 0;

	// Main thread, once per frame: takes in what the asset thread finished.
	virtual void SyncWithAssetThread() = 0;

	virtual std::unordered_set<AssetHandle> GetAllAssetsWithType(AssetType type) = 0;
	// The loaded-asset table, for reading on the main thread.
	virtual const AssetMap& GetLoadedAssets() = 0;
};

} // namespace Vorna
