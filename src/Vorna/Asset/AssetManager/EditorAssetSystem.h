#pragma once

#include "Vorna/Asset/AssetManager/AssetManagerBase.h"
#include "Vorna/Asset/AssetMetadata.h"
#include "Vorna/Core/Thread.h"

#include <atomic>
#include <condition_variable>
#include <deque>
#include <filesystem>
#include <mutex>
#include <unordered_map>
#include <vector>

namespace Vorna {

// One finished background load, waiting for the main thread.
struct EditorAssetLoadResponse
{
	AssetMetadata Metadata; // the request as updated by the load: IsDataLoaded set, LastWriteTime read after it
	Ref<Vorna::Asset> Asset; // a new object; live assets are never changed by a load
};

// The editor asset manager's background half: the thread "Asset Thread", which loads queued
// assets through the importer and watches the files of loaded assets, queueing a reload when one
// changes. Results wait in a ready list until the main thread takes them at its once-per-frame
// synchronisation, so the thread never touches the manager's loaded-asset table.
class EditorAssetSystem : public RefCounted
{
public:
	// Starts the worker at once.
	EditorAssetSystem();
	// Stops and joins the worker when its owner has not (owners call StopAndWait first).
	~EditorAssetSystem() override;

	EditorAssetSystem(const EditorAssetSystem&) = delete;
	EditorAssetSystem& operator=(const EditorAssetSystem&) = delete;

	// Queues a background load of a copy of the metadata; a request whose IsDataLoaded is set is
	// a reload and is announced with an AssetReloadedEvent once the main thread takes it. Any thread.
	void QueueAssetLoad(const AssetMetadata& request);
	// For threads other than the main one: the asset the main thread last handed over, else one
	// waiting in the ready list, else a load now on the calling thread (published like a
	// background load). Null when the load fails.
	Ref<Asset> GetAsset(const AssetMetadata& request);
	// Main thread: swaps the finished loads into `outAssetList` and marks the application's queued
	// events ready, so reload events run only once their assets are taken in. True when any.
	bool RetrieveReadyAssets(std::vector<EditorAssetLoadResponse>& outAssetList);
	// Main thread, every frame: the worker's copy of the manager's loaded assets, which the file
	// monitor and GetAsset read.
	void UpdateLoadedAssetList(const AssetMap& loadedAssets);
	// True while a request is queued, being loaded, or waiting in the ready list. Any thread.
	bool HasPendingLoads();
	// Drops the requests a stopped worker left, the ready list and the copy of the loaded assets
	// (shut-down).
	void ClearLoadedAssetList();

	// Ends the worker after the load it is running, if any; queued requests are not loaded.
	void Stop();
	// Stop, then waits for the worker. Main thread; a second call returns at once.
	void StopAndWait();

	// Milliseconds the last file-monitor pass took.
	float GetMonitorTime() const { return m_MonitorTime.load(); }

	// The file of an asset: the active project's asset folder joined with its FilePath. Any thread.
	static std::filesystem::path GetFileSystemPath(const AssetMetadata& metadata);

private:
	void AssetThreadFunc();
	// Takes one request from the queue while running; false when there is none.
	bool TryTakeRequest(AssetMetadata& request);
	void WaitForRequests();
	float AssetMonitorUpdate();
	// Queues a reload of a loaded asset whose file changed (once per new write time). Worker only.
	void EnsureCurrent(AssetHandle handle);
	// Loads and publishes one asset; null on failure (logged, nothing published).
	Ref<Asset> TryLoadData(AssetMetadata metadata);

private:
	Thread m_Thread;
	std::atomic<bool> m_Running = true;

	std::mutex m_LoadQueueMutex; // guards m_LoadQueue
	std::condition_variable m_LoadQueueCondition;
	std::deque<AssetMetadata> m_LoadQueue;

	std::mutex m_ReadyResponsesMutex; // guards m_ReadyResponses; held while queueing reload events
	std::vector<EditorAssetLoadResponse> m_ReadyResponses;

	std::atomic<bool> m_LoadInProgress = false;

	std::mutex m_ManagerLoadedAssetsMutex; // guards m_ManagerLoadedAssets
	AssetMap m_ManagerLoadedAssets;

	// Per watched asset, the file write time the monitor last queued a reload for. A reload that
	// fails leaves it in place, so the file is tried again only after it changes again; a reload
	// that is still waiting for the main thread is not queued twice. Worker only.
	std::unordered_map<AssetHandle, uint64_t> m_ReloadQueuedForWriteTime;

	std::atomic<float> m_MonitorTime = 0.0f;
};

} // namespace Vorna
