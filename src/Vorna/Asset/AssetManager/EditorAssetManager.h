#pragma once

#include "Vorna/Asset/AssetExtensions.h"
#include "Vorna/Asset/AssetManager/AssetManagerBase.h"
#include "Vorna/Asset/AssetManager/AssetRegistryFileParser.h"
#include "Vorna/Asset/AssetRegistry.h"

#include <filesystem>
#include <optional>
#include <shared_mutex>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace Vorna {

class EditorAssetSystem;

// The editor's asset manager: serves the active project's assets from the files of its asset
// folder. It owns the project's registry and keeps the registry file in step with it, keeps the
// loaded and memory-only assets, records which asset uses which, and owns the asset thread
// through which other threads and background requests load.
//
// Threads: the main thread for everything unless a comment says otherwise; the constructor runs
// on the thread that activates the project. The registry is changed only by that thread, under
// the registry lock; the loaded-asset table belongs to the main thread alone.
class EditorAssetManager : public AssetManagerBase
{
public:
	// Starts the asset thread, reads the project registry and the external registries, imports
	// every file of the asset folder not yet registered and writes the registry file when that
	// changed what it holds. The project must be active. A project without a folder (the editor's
	// untitled project) has no files: its manager reads, imports and writes none, since its paths
	// would otherwise resolve against whatever the working directory is.
	EditorAssetManager();
	// Releases the members; Shutdown must have run.
	~EditorAssetManager() override;

	// Stops the asset thread and drops its undelivered results, writes the registry file, then
	// unloads every loaded and every memory asset.
	void Shutdown() override;

	AssetType GetAssetType(AssetHandle handle) override;
	Ref<Asset> GetAsset(AssetHandle handle) override;
	AsyncAssetResult<Asset> GetAssetAsync(AssetHandle handle) override;

	void AddMemoryOnlyAsset(Ref<Asset> asset) override;
	bool ReloadData(AssetHandle handle) override;
	void ReloadDataAsync(AssetHandle handle) override;
	bool EnsureCurrent(AssetHandle handle) override;
	bool EnsureAllLoadedCurrent() override;
	bool IsAssetHandleValid(AssetHandle handle) override;
	Ref<Asset> GetMemoryAsset(AssetHandle handle) override;
	bool IsAssetLoaded(AssetHandle handle) override;
	bool IsAssetValid(AssetHandle handle) override;
	// False for a memory asset and an unknown handle; true when a registered asset's file is not
	// on disk (such entries stay registered and keep their handle).
	bool IsAssetMissing(AssetHandle handle) override;
	bool IsMemoryAsset(AssetHandle handle) override;
	bool IsPhysicalAsset(AssetHandle handle) override;
	void UnloadAsset(AssetHandle handle) override;
	void RemoveAsset(AssetHandle handle) override;

	void RegisterDependency(AssetHandle dependency, AssetHandle handle) override;
	void DeregisterDependency(AssetHandle dependency, AssetHandle handle) override;
	void DeregisterDependencies(AssetHandle handle) override;
	// A copy of the dependencies of the asset; asks its serializer the first time.
	std::unordered_set<AssetHandle> GetDependencies(AssetHandle handle) override;

	// Takes in the finished background loads, hands the asset thread a fresh copy of the loaded
	// table and tells the dependents of each asset taken in.
	void SyncWithAssetThread() override;

	std::unordered_set<AssetHandle> GetAllAssetsWithType(AssetType type) override;
	const AssetMap& GetLoadedAssets() override { return m_LoadedAssets; }
	// Makes `asset` the loaded object of the handle, replacing what was loaded: for an object the
	// editor made itself and just registered (a scene saved under a new file). Main thread.
	void SetLoadedAsset(AssetHandle handle, const Ref<Asset>& asset) { m_LoadedAssets[handle] = asset; }

	// --- Metadata and paths ---

	// A copy of the registry entry; the empty metadata when there is none. Any thread.
	AssetMetadata GetMetadata(AssetHandle handle);
	// Calls visit(const AssetMetadata&) for every registry entry (memory-only assets have none),
	// under the registry's read lock: `visit` must not change the registry. Any thread.
	template<typename Visit>
	void VisitRegistry(Visit&& visit)
	{
		std::shared_lock lock(m_AssetRegistryMutex);
		for (const auto& entry : m_AssetRegistry)
			visit(entry.second);
	}
	// Inserts or replaces the entry; the registry file is not written.
	void SetMetadata(AssetHandle handle, const AssetMetadata& metadata);
	// The asset folder joined with the entry's FilePath. Any thread while the project is active.
	std::filesystem::path GetFileSystemPath(const AssetMetadata& metadata);
	std::filesystem::path GetFileSystemPath(AssetHandle handle);
	std::string GetFileSystemPathString(const AssetMetadata& metadata);
	bool FileExists(const AssetMetadata& metadata);

	// A copy of the memory-only assets. Any thread.
	AssetMap GetMemoryAssets();
	// Like GetAsset, but also an asset its loader marked not valid.
	Ref<Asset> GetAssetIncludingInvalid(AssetHandle handle);
	// Calls OnDependencyUpdated(handle) on every loaded asset that uses `handle`.
	void UpdateDependents(AssetHandle handle);
	// True while the asset thread has requests queued, running or waiting for the next sync.
	bool HasPendingLoads();

	// --- Registry file ---

	// Reads the project registry file.
	void LoadAssetRegistry();
	// Reads every other registry file (".vnr") under the asset folder.
	void LoadExternalAssetRegistries();
	// Adds the entries of one registry file, tagged with `registryHandle`. False when the file
	// exists but is not a readable registry (logged); a missing file is no error.
	bool LoadAssetRegistryFromFile(const std::filesystem::path& path, UUID registryHandle);
	// Writes the project's own entries, sorted by handle, through a temporary sibling renamed over
	// the file. Entries whose file is missing are written too, with the path they were read with.
	// Does nothing while the project's registry file could not be read, so the file is never
	// overwritten with a partial registry, and nothing when the file, unchanged since this manager
	// last read or wrote it, already holds exactly these entries, and nothing for a project
	// without a folder.
	void WriteRegistryToFile();

	// --- Import and file events ---

	// The registry form of a path: relative to the asset folder, "/" separators. A path outside
	// the asset folder is returned normalised.
	std::filesystem::path GetRelativePath(const std::filesystem::path& path);
	// The handle registered for the file (absolute, or relative to the asset folder); 0 when none.
	// Any thread.
	AssetHandle GetAssetHandleFromFilePath(const std::filesystem::path& path);
	// Registers the file once and returns its handle; 0 when its extension is not an asset type.
	// The registry file is not written.
	AssetHandle ImportAsset(const std::filesystem::path& path);
	// Imports every file below the folder; a folder reached twice through links is walked once.
	void ProcessDirectory(const std::filesystem::path& directory);
	// Imports the asset folder, then writes the registry file. Nothing for a project without a folder.
	void ReloadAssets();

	// The content browser renamed or moved an asset's file: the entry follows, the registry file
	// is written. An unknown handle is ignored.
	void NotifyAssetRenamed(AssetHandle handle, const std::filesystem::path& newPath);
	void OnAssetRenamed(AssetHandle handle, const std::filesystem::path& newPath);
	// A folder was moved: every entry below `oldPath` (whole path components, a trailing separator
	// allowed) moves below `newPath`; the registry file is written when anything moved.
	void NotifyDirectoryMoved(const std::filesystem::path& oldPath, const std::filesystem::path& newPath);
	// An asset's file was deleted: the asset is unloaded and unregistered, the registry file written.
	void OnAssetDeleted(AssetHandle handle);

	// Makes a new asset of class T (constructed from `args`), registers it at `path` and writes
	// its file; an asset of the same type already registered there keeps its handle and is
	// replaced, which its dependents and the layers are told about.
	template<typename T, typename... Args>
	Ref<T> CreateOrReplaceAsset(const std::filesystem::path& path, Args&&... args)
	{
		static_assert(std::is_base_of_v<Asset, T>, "CreateOrReplaceAsset makes assets");
		bool isReplacement = false;
		const AssetMetadata metadata = PrepareCreatedAssetEntry(path, T::GetStaticType(), isReplacement);
		Ref<T> asset = Ref<T>::Create(std::forward<Args>(args)...);
		asset->Handle = metadata.Handle;
		StoreCreatedAsset(metadata, asset, isReplacement);
		return asset;
	}

	// --- Extension lookups (no instance state; any thread) ---

	static AssetType GetAssetTypeFromExtension(const std::string& extension) { return AssetExtensions::GetAssetTypeFromExtension(extension); }
	static AssetType GetAssetTypeFromPath(const std::filesystem::path& path) { return AssetExtensions::GetAssetTypeFromPath(path); }
	static std::string GetDefaultExtensionForAssetType(AssetType type) { return AssetExtensions::GetDefaultExtensionForAssetType(type); }

private:
	// Loads the asset into a new object on the main thread and stores it as loaded. False when the
	// load failed; `asset` then holds what the loader left (nothing, or an asset marked Invalid).
	bool LoadIntoLoadedTable(const AssetMetadata& metadata, Ref<Asset>& asset);

	// --- Opening and the asset folder ---

	// A file found below a folder: its path, and its path relative to the folder walked.
	struct ListedFile
	{
		std::filesystem::path Path;
		std::filesystem::path RelativePath;
	};
	// What a walk of the asset folder found: an open walks it once and answers from this whether
	// an entry's file exists, which files are new and where the external registries are.
	struct AssetFolderListing
	{
		std::vector<ListedFile> Files;                 // in walking order
		std::unordered_set<std::string> RelativePaths; // of Files, "/" separators
		bool FollowedLinks = false;                    // a link to a folder was walked
	};
	// Every file below the folder, in walking order; a folder reached twice through links (known
	// by device and inode) is walked once.
	static AssetFolderListing ListFiles(const std::filesystem::path& directory);
	static void ListFiles(const std::filesystem::path& directory, const std::filesystem::path& relativeDirectory, bool throughLink, std::unordered_set<std::string>& visitedFolders, AssetFolderListing& listing);
	// ImportAsset for a path already in registry form.
	AssetHandle ImportRelativePath(const std::filesystem::path& relativePath);

	// --- Registry file ---

	struct FileNameIndex;

	// A registry file read and parsed, with nothing applied yet.
	struct RegistryFileRead
	{
		bool Exists = false;
		bool Parsed = false;                 // false when the file exists but could not be read or parsed
		std::string Error;                   // why, when it could not be parsed (empty: not opened)
		std::optional<std::string> Version;  // the file's version before it was read
		AssetRegistryFileContents Contents;
	};
	// Reads and parses the file. Any thread; logs nothing.
	static RegistryFileRead ReadRegistryFile(const std::filesystem::path& path);
	// True for a file that was parsed or does not exist; logs and returns false for the others.
	static bool ReportRegistryRead(const RegistryFileRead& read, const std::filesystem::path& path);
	void LoadAssetRegistry(RegistryFileRead read, const std::filesystem::path& path, const AssetFolderListing* listing);
	void LoadExternalAssetRegistries(const AssetFolderListing* listing);
	// Adds the entries of a parsed registry file; false (logged) when its "Assets" list is absent
	// or unusable, which is an error only for a file without its own handle.
	bool AddRegistryFile(const AssetRegistryFileContents& contents, const std::filesystem::path& path, UUID registryHandle, const AssetFolderListing* listing);
	void AddRegistryEntries(const AssetRegistryFileContents& contents, const std::filesystem::path& registryPath, UUID registryHandle, const AssetFolderListing* listing);
	// Points an entry whose file is missing at the file it most likely became; false, with the
	// entry unchanged, when no file of its name exists.
	bool RelocateMissingAsset(AssetMetadata& metadata, const std::string& storedPath, const std::filesystem::path& registryPath, FileNameIndex& files);

	// One entry as the project's registry file holds it.
	struct RegistryFileEntry
	{
		uint64_t Handle = 0;
		std::string FilePath; // "/" separators
		AssetType Type = AssetType::None;
		bool operator==(const RegistryFileEntry&) const = default;
	};
	// The project's registry file as this manager last read or wrote it: its entries sorted by
	// handle (none known when it was not read cleanly) and what identifies that version of the file.
	struct RegistryFileState
	{
		std::optional<std::vector<RegistryFileEntry>> Entries;
		std::optional<std::string> Version; // empty when the file could not be looked at
	};
	// The project's own entries sorted by handle, as the registry file is to hold them.
	std::vector<RegistryFileEntry> CollectRegistryFileEntries();
	// The entries a parsed registry file holds, sorted by handle; empty when any item is not in the
	// form the writer gives it, so that the file gets rewritten.
	static std::optional<std::vector<RegistryFileEntry>> EntriesAsWritten(const AssetRegistryFileContents& contents);
	static std::filesystem::path GetRegistryPath();
	// False for the active project when it has no folder, so no files of its own.
	static bool ActiveProjectHasFolder();

	// --- Assets ---

	AssetMetadata PrepareCreatedAssetEntry(const std::filesystem::path& path, AssetType type, bool& isReplacement);
	void StoreCreatedAsset(AssetMetadata metadata, const Ref<Asset>& asset, bool isReplacement);
	void DispatchReloadedEvent(AssetHandle handle);
	// Stores a finished load as the loaded asset of the handle and returns the object that is now
	// loaded: the live object when it took the reloaded values in, else `loaded`.
	Ref<Asset> TakeInLoadedAsset(AssetHandle handle, const Ref<Asset>& loaded);

private:
	AssetMap m_LoadedAssets; // main thread only

	AssetMap m_MemoryAssets;
	std::shared_mutex m_MemoryAssetsMutex; // guards m_MemoryAssets

	// For a dependency, the assets that use it; and for an asset, the assets it uses (an entry,
	// even an empty one, means the asset's dependencies are known).
	std::unordered_map<AssetHandle, std::unordered_set<AssetHandle>> m_AssetDependents;
	std::unordered_map<AssetHandle, std::unordered_set<AssetHandle>> m_AssetDependencies;
	std::shared_mutex m_AssetDependenciesMutex; // guards both dependency maps

	Ref<EditorAssetSystem> m_AssetThread;

	AssetRegistry m_AssetRegistry;
	std::shared_mutex m_AssetRegistryMutex; // guards m_AssetRegistry for readers on other threads

	// False when the project's registry file exists but could not be read: it is then left alone
	// for the user to repair instead of being replaced by what this session knows.
	bool m_RegistryFileWritable = true;
	// What the project's registry file held when this manager last read or wrote it, so that an
	// open that changed nothing does not rewrite tens of thousands of entries.
	RegistryFileState m_RegistryFileState;
};

} // namespace Vorna
