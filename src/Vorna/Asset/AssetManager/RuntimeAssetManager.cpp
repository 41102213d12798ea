#include "Vorna/Asset/AssetManager/RuntimeAssetManager.h"

#include "Vorna/Asset/AssetImporter.h"
#include "Vorna/Asset/AssetManager.h"
#include "Vorna/Asset/AssetManager/RuntimeAssetSystem.h"
#include "Vorna/Core/Application.h"
#include "Vorna/Core/Log.h"
#include "Vorna/Core/PerformanceProfiler.h"
#include "Vorna/Renderer/Renderer.h"
#include "Vorna/Scene/Scene.h"
#include "Vorna/Serialization/AssetPack.h"

#include <mutex>
#include <vector>

namespace Vorna {

namespace {

// The running application's profiler; none in tools that run without an application.
PerformanceProfiler* GetProfiler()
{
	Application* application = Application::TryGet();
	return application ? application->GetProfiler() : nullptr;
}

[[noreturn]] void FailRuntimeFileCheck(std::string_view message)
{
	Log::PrintAssertMessage(Log::Type::Core, message);
	Log::FatalBreak();
}

} // namespace

RuntimeAssetManager::RuntimeAssetManager()
{
	m_AssetThread = Ref<RuntimeAssetSystem>::Create();
	AssetImporter::Init();
}

RuntimeAssetManager::~RuntimeAssetManager() = default;

void RuntimeAssetManager::Shutdown()
{
	if (m_AssetThread)
	{
		m_AssetThread->StopAndWait();
		m_AssetThread->ClearLoadedAssetList();
	}
	while (!m_LoadedAssets.empty())
		UnloadAsset(m_LoadedAssets.begin()->first);
	std::unique_lock lock(m_MemoryAssetsMutex);
	m_MemoryAssets.clear();
}

AssetType RuntimeAssetManager::GetAssetType(AssetHandle handle)
{
	const Ref<Asset> asset = GetAsset(handle);
	return asset ? asset->GetAssetType() : AssetType::None;
}

Ref<Asset> RuntimeAssetManager::GetAsset(AssetHandle handle)
{
	ScopePerfTimer timer("AssetManager::GetAsset", GetProfiler());
	if (Ref<Asset> memoryAsset = GetMemoryAsset(handle))
		return memoryAsset;
	if (!m_AssetPack)
		return nullptr;

	// The loaded table has no lock: other threads read the asset thread's copy of it instead.
	if (!Application::IsMainThread())
		return m_AssetThread->GetAsset(m_CurrentSceneHandle.load(), handle);

	if (const auto it = m_LoadedAssets.find(handle); it != m_LoadedAssets.end())
		return it->second;
	Ref<Asset> asset = m_AssetPack->LoadAsset(m_CurrentSceneHandle.load(), handle);
	if (asset)
		m_LoadedAssets[handle] = asset;
	return asset;
}

AsyncAssetResult<Asset> RuntimeAssetManager::GetAssetAsync(AssetHandle handle)
{
	ScopePerfTimer timer("AssetManager::GetAsset", GetProfiler());
	if (Ref<Asset> memoryAsset = GetMemoryAsset(handle))
		return { memoryAsset, true };
	if (const auto it = m_LoadedAssets.find(handle); it != m_LoadedAssets.end())
		return { it->second, true };
	if (!m_AssetPack || handle == 0)
		return { nullptr, false };

	if (m_PendingAssets.insert(handle).second)
		m_AssetThread->QueueAssetLoad({ m_CurrentSceneHandle.load(), handle });
	return { AssetManager::GetPlaceholderAsset(m_AssetPack->GetAssetType(m_CurrentSceneHandle.load(), handle)), false };
}

void RuntimeAssetManager::AddMemoryOnlyAsset(Ref<Asset> asset)
{
	std::unique_lock lock(m_MemoryAssetsMutex);
	m_MemoryAssets[asset->Handle] = asset;
}

bool RuntimeAssetManager::ReloadData(AssetHandle handle)
{
	Ref<Asset> asset = m_AssetPack ? m_AssetPack->LoadAsset(m_CurrentSceneHandle.load(), handle) : nullptr;
	if (!asset)
		return false;
	m_LoadedAssets[handle] = asset;
	return true;
}

void RuntimeAssetManager::ReloadDataAsync(AssetHandle handle)
{
	if (!m_AssetPack || handle == 0 || !m_PendingAssets.insert(handle).second)
		return;
	m_AssetThread->QueueAssetLoad({ m_CurrentSceneHandle.load(), handle });
}

bool RuntimeAssetManager::EnsureCurrent(AssetHandle)
{
	FailRuntimeFileCheck("Verify Failed (src/Vorna/Asset/AssetManager/RuntimeAssetManager:161) ");
}

bool RuntimeAssetManager::EnsureAllLoadedCurrent()
{
	FailRuntimeFileCheck("Verify Failed (src/Vorna/Asset/AssetManager/RuntimeAssetManager:155) ");
}

bool RuntimeAssetManager::IsAssetHandleValid(AssetHandle handle)
{
	if (handle == 0)
		return false;
	if (IsMemoryAsset(handle))
		return true;
	return m_AssetPack && m_AssetPack->IsAssetHandleValid(handle);
}

Ref<Asset> RuntimeAssetManager::GetMemoryAsset(AssetHandle handle)
{
	std::shared_lock lock(m_MemoryAssetsMutex);
	const auto it = m_MemoryAssets.find(handle);
	return it == m_MemoryAssets.end() ? nullptr : it->second;
}

bool RuntimeAssetManager::IsAssetLoaded(AssetHandle handle)
{
	return m_LoadedAssets.contains(handle);
}

bool RuntimeAssetManager::IsAssetValid(AssetHandle handle)
{
	ScopePerfTimer timer("AssetManager::IsAssetValid", GetProfiler());
	return GetAsset(handle) != nullptr;
}

bool RuntimeAssetManager::IsAssetMissing(AssetHandle handle)
{
	return !IsAssetValid(handle);
}

bool RuntimeAssetManager::IsMemoryAsset(AssetHandle handle)
{
	std::unique_lock lock(m_MemoryAssetsMutex);
	return m_MemoryAssets.contains(handle);
}

bool RuntimeAssetManager::IsPhysicalAsset(AssetHandle handle)
{
	return !IsMemoryAsset(handle);
}

void RuntimeAssetManager::UnloadAsset(AssetHandle handle)
{
	{
		std::unique_lock lock(m_MemoryAssetsMutex);
		m_MemoryAssets.erase(handle);
	}
	m_LoadedAssets.erase(handle);
}

void RuntimeAssetManager::RemoveAsset(AssetHandle handle)
{
	UnloadAsset(handle);
}

void RuntimeAssetManager::SyncWithAssetThread()
{
	std::vector<Ref<Asset>> readyAssets;
	std::vector<AssetHandle> failedHandles;
	m_AssetThread->RetrieveReadyAssets(readyAssets, failedHandles);
	// Uploads queued by loads of the asset thread run before their textures are taken in.
	if (!readyAssets.empty())
		Renderer::FlushTransfers();
	for (const Ref<Asset>& asset : readyAssets)
	{
		m_LoadedAssets[asset->Handle] = asset;
		m_PendingAssets.erase(asset->Handle);
	}
	for (AssetHandle handle : failedHandles)
		m_PendingAssets.erase(handle);
	m_AssetThread->UpdateLoadedAssetList(m_LoadedAssets);
}

std::unordered_set<AssetHandle> RuntimeAssetManager::GetAllAssetsWithType(AssetType type)
{
	std::unordered_set<AssetHandle> handles;
	{
		std::shared_lock lock(m_MemoryAssetsMutex);
		for (const auto& [handle, asset] : m_MemoryAssets)
		{
			if (asset->GetAssetType() == type)
				handles.insert(handle);
		}
	}
	for (const auto& [handle, asset] : m_LoadedAssets)
	{
		if (asset->GetAssetType() == type)
			handles.insert(handle);
	}
	return handles;
}

void RuntimeAssetManager::SetAssetPack(Ref<AssetPack> pack)
{
	m_AssetPack = pack;
	m_AssetThread->SetAssetPack(std::move(pack));
}

Ref<Scene> RuntimeAssetManager::LoadScene(AssetHandle sceneHandle)
{
	Ref<Scene> scene = m_AssetPack ? m_AssetPack->LoadScene(sceneHandle) : nullptr;
	if (scene)
		m_CurrentSceneHandle = sceneHandle;
	return scene;
}

} // namespace Vorna
