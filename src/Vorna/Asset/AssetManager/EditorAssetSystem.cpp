#include "Vorna/Asset/AssetManager/EditorAssetSystem.h"

#include "Vorna/Asset/AssetImporter.h"
#include "Vorna/Asset/AssetManager/EditorAssetManager.h"
#include "Vorna/Core/Application.h"
#include "Vorna/Core/Events/EditorEvents.h"
#include "Vorna/Core/Log.h"
#include "Vorna/Project/Project.h"
#include "Vorna/Utilities/FileSystem.h"

#include <algorithm>
#include <chrono>

#include <pthread.h>

namespace Vorna {

namespace {

// Bounds an idle wait, and so paces the file monitor.
constexpr auto MonitorInterval = std::chrono::milliseconds(100);

} // namespace

EditorAssetSystem::EditorAssetSystem() : m_Thread("Asset Thread")
{
	m_Thread.Start([this] { AssetThreadFunc(); });
}

EditorAssetSystem::~EditorAssetSystem()
{
	VN_CORE_VERIFY(m_Thread.GetID() == 0 || !pthread_equal(m_Thread.GetID(), pthread_self()),
		"The asset thread released the last reference to its own system; the manager was dropped without Shutdown");
	StopAndWait();
}

std::filesystem::path EditorAssetSystem::GetFileSystemPath(const AssetMetadata& metadata)
{
	return Project::GetActiveAssetDirectory() / metadata.FilePath;
}

void EditorAssetSystem::QueueAssetLoad(const AssetMetadata& request)
{
	{
		std::scoped_lock lock(m_LoadQueueMutex);
		m_LoadQueue.push_back(request);
	}
	m_LoadQueueCondition.notify_one();
}

Ref<Asset> EditorAssetSystem::GetAsset(const AssetMetadata& request)
{
	{
		std::scoped_lock lock(m_ManagerLoadedAssetsMutex);
		if (const auto it = m_ManagerLoadedAssets.find(request.Handle); it != m_ManagerLoadedAssets.end())
			return it->second;
	}
	{
		std::scoped_lock lock(m_ReadyResponsesMutex);
		const auto it = std::find_if(m_ReadyResponses.begin(), m_ReadyResponses.end(),
			[&](const EditorAssetLoadResponse& response) { return response.Metadata.Handle == request.Handle; });
		if (it != m_ReadyResponses.end())
			return it->Asset;
	}
	// The main thread may hold the asset without having handed it over yet; a fresh object for
	// this thread is a first load, not a reload to announce.
	AssetMetadata load = request;
	load.IsDataLoaded = false;
	return TryLoadData(load);
}

bool EditorAssetSystem::RetrieveReadyAssets(std::vector<EditorAssetLoadResponse>& outAssetList)
{
	outAssetList.clear();
	std::scoped_lock lock(m_ReadyResponsesMutex);
	std::swap(outAssetList, m_ReadyResponses);
	if (Application* application = Application::TryGet())
		application->SyncEvents();
	return !outAssetList.empty();
}

void EditorAssetSystem::UpdateLoadedAssetList(const AssetMap& loadedAssets)
{
	if (&loadedAssets == &m_ManagerLoadedAssets)
		return;
	std::scoped_lock lock(m_ManagerLoadedAssetsMutex);
	m_ManagerLoadedAssets = loadedAssets;
}

bool EditorAssetSystem::HasPendingLoads()
{
	// Queue first, then the running load, then the ready list: the worker sets the in-progress
	// flag under the queue lock as it takes a request, and publishes before it clears the flag,
	// so a request is always seen in one of the three places.
	{
		std::scoped_lock lock(m_LoadQueueMutex);
		if (!m_LoadQueue.empty())
			return true;
	}
	if (m_LoadInProgress)
		return true;
	std::scoped_lock lock(m_ReadyResponsesMutex);
	return !m_ReadyResponses.empty();
}

void EditorAssetSystem::ClearLoadedAssetList()
{
	{
		// Requests left in the queue by a stopped worker are never loaded.
		std::scoped_lock lock(m_LoadQueueMutex);
		m_LoadQueue.clear();
	}
	{
		std::scoped_lock lock(m_ReadyResponsesMutex);
		m_ReadyResponses.clear();
	}
	std::scoped_lock lock(m_ManagerLoadedAssetsMutex);
	m_ManagerLoadedAssets.clear();
}

void EditorAssetSystem::Stop()
{
	{
		// Under the lock, so the worker cannot miss the change between its check and its wait.
		std::scoped_lock lock(m_LoadQueueMutex);
		m_Running = false;
	}
	m_LoadQueueCondition.notify_one();
}

void EditorAssetSystem::StopAndWait()
{
	Stop();
	m_Thread.Join();
}

void EditorAssetSystem::AssetThreadFunc()
{
	while (m_Running)
	{
		AssetMonitorUpdate();

		AssetMetadata request;
		while (TryTakeRequest(request))
		{
			TryLoadData(request);
			m_LoadInProgress = false;
		}
		WaitForRequests();
	}
}

bool EditorAssetSystem::TryTakeRequest(AssetMetadata& request)
{
	std::scoped_lock lock(m_LoadQueueMutex);
	while (m_Running && !m_LoadQueue.empty())
	{
		request = std::move(m_LoadQueue.front());
		m_LoadQueue.pop_front();
		if (request.Handle != 0)
		{
			m_LoadInProgress = true;
			return true;
		}
	}
	return false;
}

void EditorAssetSystem::WaitForRequests()
{
	std::unique_lock lock(m_LoadQueueMutex);
	m_LoadQueueCondition.wait_for(lock, MonitorInterval, [this] { return !m_LoadQueue.empty() || !m_Running; });
}

float EditorAssetSystem::AssetMonitorUpdate()
{
	const auto start = std::chrono::steady_clock::now();
	{
		std::scoped_lock lock(m_ManagerLoadedAssetsMutex);
		for (const auto& [handle, asset] : m_ManagerLoadedAssets)
			EnsureCurrent(handle);
	}
	const float milliseconds = float(std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - start).count()) * 0.001f;
	m_MonitorTime = milliseconds;
	return milliseconds;
}

void EditorAssetSystem::EnsureCurrent(AssetHandle handle)
{
	const Ref<EditorAssetManager> manager = Project::GetEditorAssetManager();
	if (!manager)
		return;
	const AssetMetadata metadata = manager->GetMetadata(handle);
	if (metadata.Handle == 0)
		return;

	const std::filesystem::path path = GetFileSystemPath(metadata);
	if (!FileSystem::Exists(path))
		return;

	const uint64_t writeTime = FileSystem::GetLastWriteTime(path);
	if (writeTime == 0 || metadata.LastWriteTime == 0 || writeTime == metadata.LastWriteTime)
		return;

	uint64_t& queuedFor = m_ReloadQueuedForWriteTime[handle];
	if (queuedFor == writeTime)
		return;
	queuedFor = writeTime;
	QueueAssetLoad(metadata);
}

Ref<Asset> EditorAssetSystem::TryLoadData(AssetMetadata metadata)
{
	if (metadata.Handle == 0)
	{
		VN_CORE_ERROR("Trying to load invalid asset");
		return nullptr;
	}

	const bool isReload = metadata.IsDataLoaded;
	VN_CORE_INFO_TAG("AssetSystem", "{}LOADING ASSET - {}", isReload ? "RE" : "", metadata.FilePath.generic_string());

	// The write time is taken before reading, so a change made during the load is seen by the
	// next monitor pass instead of being mistaken for the data just read.
	const uint64_t writeTime = FileSystem::GetLastWriteTime(GetFileSystemPath(metadata));
	Ref<Asset> asset;
	if (!AssetImporter::TryLoadData(metadata, asset))
	{
		VN_CORE_ERROR_TAG("AssetSystem", "Failed to load asset {} ({})", metadata.Handle, metadata.FilePath.generic_string());
		return nullptr;
	}
	metadata.IsDataLoaded = true;
	metadata.LastWriteTime = writeTime;

	{
		// Queued under the same lock as the response: RetrieveReadyAssets marks events ready under
		// it, so the event runs only once the main thread holds the new asset.
		std::scoped_lock lock(m_ReadyResponsesMutex);
		m_ReadyResponses.push_back({ metadata, asset });
		if (isReload)
		{
			if (Application* application = Application::TryGet())
				application->DispatchEvent<AssetReloadedEvent, false>(metadata.Handle);
		}
	}

	VN_CORE_INFO_TAG("AssetSystem", "Finished loading asset {}", metadata.FilePath.generic_string());
	return asset;
}

} // namespace Vorna
