#include "Vorna/Asset/AssetManager/EditorAssetManager.h"

#include "Vorna/Asset/AssetImporter.h"
#include "Vorna/Asset/AssetManager.h"
#include "Vorna/Asset/AssetManager/EditorAssetSystem.h"
#include "Vorna/Asset/AssetPaths.h"
#include "Vorna/Core/Application.h"
#include "Vorna/Core/Assert.h"
#include "Vorna/Core/Events/EditorEvents.h"
#include "Vorna/Core/Log.h"
#include "Vorna/Core/PerformanceProfiler.h"
#include "Vorna/Project/Project.h"
#include "Vorna/Renderer/Renderer.h"
#include "Vorna/Utilities/FileSystem.h"

#include <fmt/format.h>

#include <mutex>
#include <vector>

#include <sys/stat.h>

namespace Vorna {

namespace {

// The running application's profiler; none in tools that run without an application.
PerformanceProfiler* GetProfiler()
{
	Application* application = Application::TryGet();
	return application ? application->GetProfiler() : nullptr;
}

} // namespace

// --- Lifecycle ---

EditorAssetManager::EditorAssetManager()
{
	VN_CORE_VERIFY(Project::GetActive(), "An editor asset manager serves the active project; none is active");
	m_AssetThread = Ref<EditorAssetSystem>::Create();
	AssetImporter::Init();
	if (!ActiveProjectHasFolder())
		return;

	// The asset folder is walked once: the walk answers whether a registered file exists, which
	// files are new and where the external registries are, without asking the file system again.
	const AssetFolderListing listing = ListFiles(Project::GetActiveAssetDirectory());
	const std::filesystem::path registryPath = GetRegistryPath();
	LoadAssetRegistry(ReadRegistryFile(registryPath), registryPath, &listing);
	LoadExternalAssetRegistries(&listing);
	{
		std::unique_lock lock(m_AssetRegistryMutex);
		m_AssetRegistry.Reserve(listing.Files.size());
	}
	for (const ListedFile& file : listing.Files)
		ImportRelativePath(file.RelativePath);
	WriteRegistryToFile();
}

EditorAssetManager::~EditorAssetManager() = default;

void EditorAssetManager::Shutdown()
{
	if (m_AssetThread)
	{
		m_AssetThread->StopAndWait();
		m_AssetThread->ClearLoadedAssetList();
	}
	WriteRegistryToFile();

	while (!m_LoadedAssets.empty())
		UnloadAsset(m_LoadedAssets.begin()->first);
	while (true)
	{
		AssetHandle handle = 0;
		{
			std::shared_lock lock(m_MemoryAssetsMutex);
			if (m_MemoryAssets.empty())
				break;
			handle = m_MemoryAssets.begin()->first;
		}
		UnloadAsset(handle);
	}
}

// --- Metadata and paths ---

AssetMetadata EditorAssetManager::GetMetadata(AssetHandle handle)
{
	std::shared_lock lock(m_AssetRegistryMutex);
	return m_AssetRegistry.Contains(handle) ? m_AssetRegistry.Get(handle) : AssetMetadata();
}

void EditorAssetManager::SetMetadata(AssetHandle handle, const AssetMetadata& metadata)
{
	std::unique_lock lock(m_AssetRegistryMutex);
	m_AssetRegistry.Set(handle, metadata);
}

std::filesystem::path EditorAssetManager::GetFileSystemPath(const AssetMetadata& metadata)
{
	return Project::GetActiveAssetDirectory() / metadata.FilePath;
}

std::filesystem::path EditorAssetManager::GetFileSystemPath(AssetHandle handle)
{
	return GetFileSystemPath(GetMetadata(handle));
}

std::string EditorAssetManager::GetFileSystemPathString(const AssetMetadata& metadata)
{
	return GetFileSystemPath(metadata).string();
}

bool EditorAssetManager::FileExists(const AssetMetadata& metadata)
{
	return FileSystem::Exists(GetFileSystemPath(metadata));
}

// --- Queries ---

AssetType EditorAssetManager::GetAssetType(AssetHandle handle)
{
	if (!IsAssetHandleValid(handle))
		return AssetType::None;
	if (IsMemoryAsset(handle))
	{
		const Ref<Asset> asset = GetMemoryAsset(handle);
		return asset ? asset->GetAssetType() : AssetType::None;
	}
	return GetMetadata(handle).Type;
}

bool EditorAssetManager::IsAssetHandleValid(AssetHandle handle)
{
	return IsMemoryAsset(handle) || GetMetadata(handle).Handle != 0;
}

Ref<Asset> EditorAssetManager::GetMemoryAsset(AssetHandle handle)
{
	std::shared_lock lock(m_MemoryAssetsMutex);
	const auto it = m_MemoryAssets.find(handle);
	return it == m_MemoryAssets.end() ? nullptr : it->second;
}

AssetMap EditorAssetManager::GetMemoryAssets()
{
	std::shared_lock lock(m_MemoryAssetsMutex);
	return m_MemoryAssets;
}

bool EditorAssetManager::IsAssetLoaded(AssetHandle handle)
{
	return m_LoadedAssets.contains(handle);
}

bool EditorAssetManager::IsAssetValid(AssetHandle handle)
{
	ScopePerfTimer timer("AssetManager::IsAssetValid", GetProfiler());
	const Ref<Asset> asset = GetAssetIncludingInvalid(handle);
	return asset && asset->IsValid();
}

bool EditorAssetManager::IsAssetMissing(AssetHandle handle)
{
	ScopePerfTimer timer("AssetManager::IsAssetMissing", GetProfiler());
	if (IsMemoryAsset(handle))
		return false;
	const AssetMetadata metadata = GetMetadata(handle);
	return metadata.Handle != 0 && !FileExists(metadata);
}

bool EditorAssetManager::IsMemoryAsset(AssetHandle handle)
{
	std::unique_lock lock(m_MemoryAssetsMutex);
	return m_MemoryAssets.contains(handle);
}

bool EditorAssetManager::IsPhysicalAsset(AssetHandle handle)
{
	return !IsMemoryAsset(handle);
}

bool EditorAssetManager::HasPendingLoads()
{
	return m_AssetThread->HasPendingLoads();
}

std::unordered_set<AssetHandle> EditorAssetManager::GetAllAssetsWithType(AssetType type)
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
	std::shared_lock lock(m_AssetRegistryMutex);
	for (const auto& [handle, metadata] : m_AssetRegistry)
	{
		if (metadata.Type == type)
			handles.insert(handle);
	}
	return handles;
}

// --- Memory assets and unloading ---

void EditorAssetManager::AddMemoryOnlyAsset(Ref<Asset> asset)
{
	std::unique_lock lock(m_MemoryAssetsMutex);
	m_MemoryAssets[asset->Handle] = std::move(asset);
}

void EditorAssetManager::UnloadAsset(AssetHandle handle)
{
	Ref<Asset> released;
	{
		std::unique_lock lock(m_MemoryAssetsMutex);
		if (const auto it = m_MemoryAssets.find(handle); it != m_MemoryAssets.end())
		{
			// Destroyed outside the lock: an asset's destructor may ask the manager things.
			released = std::move(it->second);
			m_MemoryAssets.erase(it);
		}
	}
	// A memory-only asset is never in the loaded table, which belongs to the main thread: the
	// asset thread removes the materials and textures of a re-imported mesh this way.
	if (released)
		return;
	m_LoadedAssets.erase(handle);
}

void EditorAssetManager::RemoveAsset(AssetHandle handle)
{
	UnloadAsset(handle);
	std::unique_lock lock(m_AssetRegistryMutex);
	m_AssetRegistry.Remove(handle);
}

// --- Loading ---

Ref<Asset> EditorAssetManager::GetAssetIncludingInvalid(AssetHandle handle)
{
	if (Ref<Asset> memoryAsset = GetMemoryAsset(handle))
		return memoryAsset;

	const AssetMetadata metadata = GetMetadata(handle);
	if (metadata.Handle == 0)
		return nullptr;

	// Other threads never read the loaded table, which the main thread changes: they go to the
	// asset thread's copy of it and its ready list, or load through it.
	if (!Application::IsMainThread())
		return m_AssetThread->GetAsset(metadata);

	if (metadata.IsDataLoaded)
	{
		const auto it = m_LoadedAssets.find(handle);
		return it == m_LoadedAssets.end() ? nullptr : it->second;
	}

	VN_CORE_INFO_TAG("AssetManager", "LOADING ASSET - {}", metadata.FilePath.generic_string());
	Ref<Asset> asset;
	if (LoadIntoLoadedTable(metadata, asset))
		VN_CORE_INFO_TAG("AssetManager", "Finished loading asset {}", metadata.FilePath.generic_string());
	else
		VN_CORE_ERROR_TAG("AssetManager", "Failed to load asset {}", metadata.FilePath.generic_string());
	return asset;
}

bool EditorAssetManager::LoadIntoLoadedTable(const AssetMetadata& metadata, Ref<Asset>& asset)
{
	// The write time is taken before reading, so a change made during the load is not mistaken
	// for the data just read. Always a new object: readers of the current one never see it change.
	const uint64_t writeTime = FileSystem::GetLastWriteTime(GetFileSystemPath(metadata));
	asset = nullptr;
	if (!AssetImporter::TryLoadData(metadata, asset))
		return false;

	AssetMetadata loaded = metadata;
	loaded.IsDataLoaded = true;
	loaded.LastWriteTime = writeTime;
	asset = TakeInLoadedAsset(metadata.Handle, asset);
	SetMetadata(metadata.Handle, loaded);
	return true;
}

Ref<Asset> EditorAssetManager::GetAsset(AssetHandle handle)
{
	ScopePerfTimer timer("AssetManager::GetAsset", GetProfiler());
	Ref<Asset> asset = GetAssetIncludingInvalid(handle);
	return asset && asset->IsValid() ? asset : nullptr;
}

AsyncAssetResult<Asset> EditorAssetManager::GetAssetAsync(AssetHandle handle)
{
	ScopePerfTimer timer("AssetManager::GetAssetAsync", GetProfiler());
	if (Ref<Asset> memoryAsset = GetMemoryAsset(handle))
		return { memoryAsset, true };

	AssetMetadata metadata = GetMetadata(handle);
	if (metadata.Handle == 0)
		return { nullptr, false };

	if (metadata.IsDataLoaded)
	{
		if (const auto it = m_LoadedAssets.find(handle); it != m_LoadedAssets.end())
			return { it->second, true };
		// Unloaded with UnloadAsset: load it afresh rather than announce a reload.
		metadata.IsDataLoaded = false;
	}

	if (metadata.Status != AssetStatus::Loading)
	{
		AssetMetadata loading = GetMetadata(handle);
		loading.Status = AssetStatus::Loading;
		SetMetadata(handle, loading);
		m_AssetThread->QueueAssetLoad(metadata);
	}
	return { AssetManager::GetPlaceholderAsset(metadata.Type), false };
}

bool EditorAssetManager::ReloadData(AssetHandle handle)
{
	AssetMetadata metadata = GetMetadata(handle);
	if (metadata.Handle == 0)
	{
		VN_CORE_ERROR("Trying to reload invalid asset");
		return false;
	}

	// Loads it first when it is not loaded, as callers expect a reload to leave it loaded.
	GetAsset(handle);
	metadata = GetMetadata(handle);

	VN_CORE_INFO_TAG("AssetManager", "RELOADING ASSET - {}", metadata.FilePath.generic_string());
	Ref<Asset> asset;
	if (!LoadIntoLoadedTable(metadata, asset))
	{
		VN_CORE_ERROR_TAG("AssetManager", "Failed to reload asset {}", metadata.FilePath.generic_string());
		return false;
	}
	VN_CORE_INFO_TAG("AssetManager", "Finished reloading asset {}", metadata.FilePath.generic_string());
	UpdateDependents(handle);
	DispatchReloadedEvent(handle);
	return true;
}

void EditorAssetManager::ReloadDataAsync(AssetHandle handle)
{
	const AssetMetadata metadata = GetMetadata(handle);
	if (metadata.Handle == 0)
	{
		VN_CORE_ERROR("Trying to reload invalid asset");
		return;
	}
	if (metadata.Status == AssetStatus::Loading)
		return;

	m_AssetThread->QueueAssetLoad(metadata);
	AssetMetadata loading = metadata;
	loading.Status = AssetStatus::Loading;
	SetMetadata(handle, loading);
}

bool EditorAssetManager::EnsureCurrent(AssetHandle handle)
{
	const AssetMetadata metadata = GetMetadata(handle);
	if (metadata.Handle == 0)
		return false;
	const std::filesystem::path path = GetFileSystemPath(metadata);
	if (!FileSystem::Exists(path))
		return false;
	if (FileSystem::GetLastWriteTime(path) == metadata.LastWriteTime)
		return false;
	return ReloadData(handle);
}

bool EditorAssetManager::EnsureAllLoadedCurrent()
{
	// Reloads may add entries (a mesh's source): only the handles loaded at the start are walked.
	std::vector<AssetHandle> handles;
	handles.reserve(m_LoadedAssets.size());
	for (const auto& [handle, asset] : m_LoadedAssets)
		handles.push_back(handle);

	bool reloaded = false;
	for (const AssetHandle handle : handles)
		reloaded |= EnsureCurrent(handle);
	return reloaded;
}

void EditorAssetManager::SyncWithAssetThread()
{
	std::vector<EditorAssetLoadResponse> responses;
	m_AssetThread->RetrieveReadyAssets(responses);
	// A texture decoded on the asset thread queued its upload before it was published: uploads run
	// here, so no asset is taken in before its GPU image exists, whenever in the frame it finished.
	if (!responses.empty())
		Renderer::FlushTransfers();

	std::vector<AssetHandle> takenIn;
	takenIn.reserve(responses.size());
	for (EditorAssetLoadResponse& response : responses)
	{
		const AssetHandle handle = response.Metadata.Handle;
		// The entry as it is now, not as it was when the load was queued: a rename made meanwhile
		// stays, and an asset deleted meanwhile is not brought back.
		AssetMetadata metadata = GetMetadata(handle);
		if (metadata.Handle == 0)
			continue;
		metadata.Status = AssetStatus::Ready;
		metadata.IsDataLoaded = true;
		metadata.LastWriteTime = response.Metadata.LastWriteTime;
		TakeInLoadedAsset(handle, response.Asset);
		SetMetadata(handle, metadata);
		takenIn.push_back(handle);
	}

	m_AssetThread->UpdateLoadedAssetList(m_LoadedAssets);

	for (const AssetHandle handle : takenIn)
		UpdateDependents(handle);
}

Ref<Asset> EditorAssetManager::TakeInLoadedAsset(AssetHandle handle, const Ref<Asset>& loaded)
{
	// Assets whose holders keep one object take the reloaded values into that object here, on the
	// main thread, so nobody ever sees an object that is still being read.
	Ref<Asset>& entry = m_LoadedAssets[handle];
	if (entry && loaded && entry != loaded && entry->GetAssetType() == loaded->GetAssetType() && entry->TakeReloadedValues(*loaded))
		return entry;
	entry = loaded;
	return entry;
}

void EditorAssetManager::DispatchReloadedEvent(AssetHandle handle)
{
	if (Application* application = Application::TryGet())
		application->DispatchEvent<AssetReloadedEvent, true>(handle);
}

// --- Dependencies ---

void EditorAssetManager::RegisterDependency(AssetHandle dependency, AssetHandle handle)
{
	std::unique_lock lock(m_AssetDependenciesMutex);
	if (dependency == 0)
	{
		m_AssetDependencies.try_emplace(handle);
		return;
	}
	m_AssetDependents[dependency].insert(handle);
	m_AssetDependencies[handle].insert(dependency);
}

void EditorAssetManager::DeregisterDependency(AssetHandle dependency, AssetHandle handle)
{
	if (dependency == 0)
		return;
	std::unique_lock lock(m_AssetDependenciesMutex);
	m_AssetDependents[dependency].erase(handle);
	m_AssetDependencies[handle].erase(dependency);
}

void EditorAssetManager::DeregisterDependencies(AssetHandle handle)
{
	std::unique_lock lock(m_AssetDependenciesMutex);
	const auto it = m_AssetDependencies.find(handle);
	if (it == m_AssetDependencies.end())
		return;
	for (const AssetHandle dependency : it->second)
		m_AssetDependents[dependency].erase(handle);
	m_AssetDependencies.erase(it);
}

std::unordered_set<AssetHandle> EditorAssetManager::GetDependencies(AssetHandle handle)
{
	{
		std::shared_lock lock(m_AssetDependenciesMutex);
		if (const auto it = m_AssetDependencies.find(handle); it != m_AssetDependencies.end())
			return it->second;
	}

	const AssetMetadata metadata = GetMetadata(handle);
	if (metadata.Handle == 0)
	{
		std::unique_lock lock(m_AssetDependenciesMutex);
		m_AssetDependencies.try_emplace(handle);
		return {};
	}

	// The serializer registers through this manager; the lock is not held meanwhile.
	AssetImporter::RegisterDependencies(metadata);
	std::shared_lock lock(m_AssetDependenciesMutex);
	const auto it = m_AssetDependencies.find(handle);
	return it == m_AssetDependencies.end() ? std::unordered_set<AssetHandle>() : it->second;
}

void EditorAssetManager::UpdateDependents(AssetHandle handle)
{
	std::unordered_set<AssetHandle> dependents;
	{
		std::shared_lock lock(m_AssetDependenciesMutex);
		if (const auto it = m_AssetDependents.find(handle); it != m_AssetDependents.end())
			dependents = it->second;
	}
	for (const AssetHandle dependent : dependents)
	{
		if (!IsAssetLoaded(dependent))
			continue;
		if (const Ref<Asset> asset = GetAsset(dependent))
			asset->OnDependencyUpdated(handle);
	}
}

// --- Import and file events ---

std::filesystem::path EditorAssetManager::GetRelativePath(const std::filesystem::path& path)
{
	return AssetPaths::GetRelativePath(path, Project::GetActiveAssetDirectory());
}

AssetHandle EditorAssetManager::GetAssetHandleFromFilePath(const std::filesystem::path& path)
{
	const std::filesystem::path relativePath = GetRelativePath(path);
	std::shared_lock lock(m_AssetRegistryMutex);
	return m_AssetRegistry.FindByPath(relativePath);
}

AssetHandle EditorAssetManager::ImportAsset(const std::filesystem::path& path)
{
	return ImportRelativePath(GetRelativePath(path));
}

AssetHandle EditorAssetManager::ImportRelativePath(const std::filesystem::path& relativePath)
{
	{
		std::shared_lock lock(m_AssetRegistryMutex);
		if (const AssetHandle existing = m_AssetRegistry.FindByPath(relativePath); existing != 0)
			return existing;
	}

	const AssetType type = GetAssetTypeFromPath(relativePath);
	if (type == AssetType::None)
		return 0;

	AssetMetadata metadata;
	metadata.Handle = AssetHandle();
	metadata.Type = type;
	metadata.FilePath = relativePath;
	metadata.LastWriteTime = FileSystem::GetLastWriteTime(GetFileSystemPath(metadata));
	SetMetadata(metadata.Handle, metadata);
	return metadata.Handle;
}

void EditorAssetManager::ProcessDirectory(const std::filesystem::path& directory)
{
	for (const ListedFile& file : ListFiles(directory).Files)
		ImportAsset(file.Path);
}

EditorAssetManager::AssetFolderListing EditorAssetManager::ListFiles(const std::filesystem::path& directory)
{
	AssetFolderListing listing;
	std::unordered_set<std::string> visitedFolders;
	ListFiles(directory, {}, false, visitedFolders, listing);
	return listing;
}

void EditorAssetManager::ListFiles(const std::filesystem::path& directory, const std::filesystem::path& relativeDirectory, bool throughLink, std::unordered_set<std::string>& visitedFolders, AssetFolderListing& listing)
{
	if (directory.empty())
		return;
	// A folder is known by its device and inode, so a link that leads back up the tree (or to a
	// folder walked already) is not walked again.
	struct stat status{};
	if (::stat(directory.c_str(), &status) != 0 || !S_ISDIR(status.st_mode))
		return;
	if (!visitedFolders.insert(fmt::format("{}:{}", status.st_dev, status.st_ino)).second)
		return;
	listing.FollowedLinks |= throughLink;

	std::error_code error;
	for (std::filesystem::directory_iterator it(directory, error), end; !error && it != end; it.increment(error))
	{
		std::filesystem::path relativePath = relativeDirectory / it->path().filename();
		std::error_code typeError;
		if (it->is_directory(typeError))
			ListFiles(it->path(), relativePath, throughLink || it->is_symlink(typeError), visitedFolders, listing);
		else
		{
			listing.RelativePaths.insert(relativePath.generic_string());
			listing.Files.push_back({ it->path(), std::move(relativePath) });
		}
	}
}

void EditorAssetManager::ReloadAssets()
{
	if (!ActiveProjectHasFolder())
		return;
	ProcessDirectory(Project::GetActiveAssetDirectory());
	WriteRegistryToFile();
}

void EditorAssetManager::NotifyAssetRenamed(AssetHandle handle, const std::filesystem::path& newPath)
{
	OnAssetRenamed(handle, newPath);
}

void EditorAssetManager::OnAssetRenamed(AssetHandle handle, const std::filesystem::path& newPath)
{
	AssetMetadata metadata = GetMetadata(handle);
	if (metadata.Handle == 0)
		return;
	metadata.FilePath = GetRelativePath(newPath);
	SetMetadata(handle, metadata);
	WriteRegistryToFile();
}

void EditorAssetManager::NotifyDirectoryMoved(const std::filesystem::path& oldPath, const std::filesystem::path& newPath)
{
	if (oldPath.empty())
		return;
	// Both normalised without a trailing separator, so "Meshes/" moves what "Meshes" does.
	const std::filesystem::path oldFolder = GetRelativePath(oldPath);
	const std::filesystem::path newFolder = GetRelativePath(newPath);

	std::vector<AssetMetadata> moved;
	{
		std::unique_lock lock(m_AssetRegistryMutex);
		for (const auto& [handle, metadata] : m_AssetRegistry)
		{
			if (!AssetPaths::IsInside(metadata.FilePath, oldFolder))
				continue;
			AssetMetadata changed = metadata;
			changed.FilePath = (newFolder / metadata.FilePath.lexically_normal().lexically_relative(oldFolder)).lexically_normal();
			moved.push_back(std::move(changed));
		}
		for (const AssetMetadata& metadata : moved)
			m_AssetRegistry.Set(metadata.Handle, metadata);
	}
	if (!moved.empty())
		WriteRegistryToFile();
}

void EditorAssetManager::OnAssetDeleted(AssetHandle handle)
{
	RemoveAsset(handle);
	WriteRegistryToFile();
}

AssetMetadata EditorAssetManager::PrepareCreatedAssetEntry(const std::filesystem::path& path, AssetType type, bool& isReplacement)
{
	const std::filesystem::path relativePath = GetRelativePath(path);
	AssetMetadata metadata = GetMetadata(GetAssetHandleFromFilePath(relativePath));
	isReplacement = metadata.Handle != 0 && metadata.Type == type;
	if (isReplacement)
		return metadata;

	// Anything else registered at this path (another type) stays as it is.
	metadata = AssetMetadata();
	metadata.Handle = AssetHandle();
	metadata.FilePath = relativePath;
	metadata.Type = type;
	metadata.IsDataLoaded = true;
	SetMetadata(metadata.Handle, metadata);
	WriteRegistryToFile();
	return metadata;
}

void EditorAssetManager::StoreCreatedAsset(AssetMetadata metadata, const Ref<Asset>& asset, bool isReplacement)
{
	m_LoadedAssets[metadata.Handle] = asset;
	AssetImporter::Serialize(metadata, asset);

	metadata.IsDataLoaded = true;
	metadata.LastWriteTime = FileSystem::GetLastWriteTime(GetFileSystemPath(metadata));
	SetMetadata(metadata.Handle, metadata);
	WriteRegistryToFile();

	if (isReplacement)
	{
		VN_CORE_INFO_TAG("AssetManager", "Replaced asset {}", metadata.FilePath.generic_string());
		UpdateDependents(metadata.Handle);
		DispatchReloadedEvent(metadata.Handle);
	}
}

} // namespace Vorna
