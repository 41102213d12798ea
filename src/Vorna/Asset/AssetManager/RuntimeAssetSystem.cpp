#include "Vorna/Asset/AssetManager/RuntimeAssetSystem.h"

#include "Vorna/Core/Log.h"
#include "Vorna/Serialization/AssetPack.h"

namespace Vorna {

namespace {

constexpr const char* LogTag = "AssetSystem";

} // namespace

RuntimeAssetSystem::RuntimeAssetSystem() : m_Thread("Asset Thread")
{
	m_Thread.Start([this] { AssetThreadFunc(); });
}

RuntimeAssetSystem::~RuntimeAssetSystem()
{
	StopAndWait();
}

void RuntimeAssetSystem::QueueAssetLoad(const RuntimeAssetLoadRequest& request)
{
	{
		std::scoped_lock lock(m_LoadQueueMutex);
		m_LoadQueue.push_back(request);
	}
	m_LoadQueueCondition.notify_one();
}

Ref<Asset> RuntimeAssetSystem::GetAsset(AssetHandle sceneHandle, AssetHandle handle)
{
	{
		std::scoped_lock lock(m_ManagerLoadedAssetsMutex);
		if (const auto it = m_ManagerLoadedAssets.find(handle); it != m_ManagerLoadedAssets.end())
			return it->second;
	}
	return TryLoadData({ sceneHandle, handle });
}

bool RuntimeAssetSystem::RetrieveReadyAssets(std::vector<Ref<Asset>>& outAssets, std::vector<AssetHandle>& outFailed)
{
	outAssets.clear();
	outFailed.clear();
	std::scoped_lock lock(m_ReadyAssetsMutex);
	std::swap(outAssets, m_ReadyAssets);
	std::swap(outFailed, m_FailedHandles);
	return !outAssets.empty() || !outFailed.empty();
}

void RuntimeAssetSystem::UpdateLoadedAssetList(const AssetMap& loadedAssets)
{
	if (&loadedAssets == &m_ManagerLoadedAssets)
		return;
	std::scoped_lock lock(m_ManagerLoadedAssetsMutex);
	m_ManagerLoadedAssets = loadedAssets;
}

void RuntimeAssetSystem::ClearLoadedAssetList()
{
	{
		std::scoped_lock lock(m_LoadQueueMutex);
		m_LoadQueue.clear();
	}
	{
		std::scoped_lock lock(m_ReadyAssetsMutex);
		m_ReadyAssets.clear();
		m_FailedHandles.clear();
	}
	std::scoped_lock lock(m_ManagerLoadedAssetsMutex);
	m_ManagerLoadedAssets.clear();
}

void RuntimeAssetSystem::Stop()
{
	{
		// Under the lock, so the worker cannot miss the change between its check and its wait.
		std::scoped_lock lock(m_LoadQueueMutex);
		m_Running = false;
	}
	m_LoadQueueCondition.notify_one();
}

void RuntimeAssetSystem::StopAndWait()
{
	Stop();
	m_Thread.Join();
}

bool RuntimeAssetSystem::TryTakeRequest(RuntimeAssetLoadRequest& request)
{
	std::scoped_lock lock(m_LoadQueueMutex);
	if (m_LoadQueue.empty() || !m_Running)
		return false;
	request = m_LoadQueue.front();
	m_LoadQueue.pop_front();
	return true;
}

void RuntimeAssetSystem::AssetThreadFunc()
{
	while (m_Running)
	{
		RuntimeAssetLoadRequest request;
		while (TryTakeRequest(request))
		{
			if (request.Handle == 0)
			{
				// Nothing to read; still reported, so the main thread drops its pending mark.
				std::scoped_lock lock(m_ReadyAssetsMutex);
				m_FailedHandles.push_back(request.Handle);
				continue;
			}
			TryLoadData(request);
		}
		std::unique_lock lock(m_LoadQueueMutex);
		m_LoadQueueCondition.wait(lock, [this] { return !m_LoadQueue.empty() || !m_Running; });
	}
}

Ref<Asset> RuntimeAssetSystem::TryLoadData(const RuntimeAssetLoadRequest& request)
{
	VN_CORE_INFO_TAG(LogTag, "Loading asset {}", request.Handle);
	Ref<Asset> asset = m_AssetPack ? m_AssetPack->LoadAsset(request.SceneHandle, request.Handle) : nullptr;
	std::scoped_lock lock(m_ReadyAssetsMutex);
	if (asset)
	{
		m_ReadyAssets.push_back(asset);
		VN_CORE_INFO_TAG(LogTag, "Finished loading asset {}", request.Handle);
	}
	else
	{
		// Reported back, so a later request for the handle is queued again.
		m_FailedHandles.push_back(request.Handle);
		VN_CORE_ERROR_TAG(LogTag, "Failed to load asset {}", request.Handle);
	}
	return asset;
}

} // namespace Vorna
