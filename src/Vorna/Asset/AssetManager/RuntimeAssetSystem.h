#pragma once

#include "Vorna/Asset/AssetManager/AssetManagerBase.h"
#include "Vorna/Core/Thread.h"

#include <atomic>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <vector>

namespace Vorna {

class AssetPack;

// One background load: the asset and the scene whose pack entry it is read from (0: whichever
// scene lists it first).
struct RuntimeAssetLoadRequest
{
	AssetHandle SceneHandle = 0;
	AssetHandle Handle = 0;
};

// The runtime asset manager's background half: the thread "Asset Thread", which reads queued
// assets from the asset pack. Results, and the handles that failed, wait until the main thread
// takes them at its once-per-frame synchronisation, so the thread never touches the manager's
// loaded-asset table. No file watching: packs do not change.
class RuntimeAssetSystem : public RefCounted
{
public:
	// Starts the worker at once.
	RuntimeAssetSystem();
	// Stops and joins the worker.
	~RuntimeAssetSystem() override;

	RuntimeAssetSystem(const RuntimeAssetSystem&) = delete;
	RuntimeAssetSystem& operator=(const RuntimeAssetSystem&) = delete;

	// Set once, right after construction and before any request, so the worker reads it unlocked.
	void SetAssetPack(Ref<AssetPack> pack) { m_AssetPack = std::move(pack); }

	// Queues a background load. Main thread.
	void QueueAssetLoad(const RuntimeAssetLoadRequest& request);
	// For threads other than the main one: the asset the main thread last handed over, else a
	// read from the pack on the calling thread (published like a background load). Null on failure.
	Ref<Asset> GetAsset(AssetHandle sceneHandle, AssetHandle handle);
	// Main thread: swaps out the finished loads and the handles whose loads failed. True when
	// there was either.
	bool RetrieveReadyAssets(std::vector<Ref<Asset>>& outAssets, std::vector<AssetHandle>& outFailed);
	// Main thread, every frame: the worker's copy of the manager's loaded assets.
	void UpdateLoadedAssetList(const AssetMap& loadedAssets);
	// Drops queued requests, finished results and the copy of the loaded assets (shut-down).
	void ClearLoadedAssetList();

	// Ends the worker after the load it is running, if any; queued requests are not loaded.
	void Stop();
	// Stop, then waits for the worker; a second call returns at once.
	void StopAndWait();

private:
	void AssetThreadFunc();
	bool TryTakeRequest(RuntimeAssetLoadRequest& request);
	// Reads one asset from the pack and publishes it, or its handle as failed. Null on failure.
	Ref<Asset> TryLoadData(const RuntimeAssetLoadRequest& request);

private:
	Thread m_Thread;
	std::atomic<bool> m_Running = true;
	Ref<AssetPack> m_AssetPack;

	std::mutex m_LoadQueueMutex; // guards m_LoadQueue and the change of m_Running to false
	std::condition_variable m_LoadQueueCondition;
	std::deque<RuntimeAssetLoadRequest> m_LoadQueue;

	std::mutex m_ReadyAssetsMutex; // guards m_ReadyAssets and m_FailedHandles
	std::vector<Ref<Asset>> m_ReadyAssets;
	std::vector<AssetHandle> m_FailedHandles;

	std::mutex m_ManagerLoadedAssetsMutex; // guards m_ManagerLoadedAssets
	AssetMap m_ManagerLoadedAssets;
};

} // namespace Vorna
