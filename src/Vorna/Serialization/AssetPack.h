#pragma once

#include "Vorna/Asset/Asset.h"
#include "Vorna/Core/Buffer.h"
#include "Vorna/Core/Ref.h"
#include "Vorna/Core/UUID.h"
#include "Vorna/Scene/EntityDomain.h"
#include "Vorna/Serialization/AssetPackFile.h"

#include <atomic>
#include <filesystem>
#include <unordered_set>

namespace Vorna {

class Scene;

// One asset pack file opened for reading: its header and index stay in memory, scenes and assets
// are read from the file one at a time when asked for. The index never changes after Load and
// every read opens the file anew, so any thread may read at the same time.
class AssetPack : public RefCounted
{
public:
	// An empty pack for the path: no scenes, version 3.
	explicit AssetPack(const std::filesystem::path& path);
	~AssetPack() override = default;

	// Reads the pack's index; empty when it cannot be read (missing, not a pack, another
	// version: logged by the index reader).
	static Ref<AssetPack> Load(const std::filesystem::path& path);
	// Load of the active project's "AssetPack.vap" in its asset folder.
	static Ref<AssetPack> LoadActiveProject();

	// The scene with its handle set; empty when the index has no such scene or it cannot be read.
	Ref<Scene> LoadScene(AssetHandle sceneHandle);
	// The asset with its handle set, from the named scene's entry, else the entry of the lowest
	// scene that lists it; empty when no scene lists it or its data cannot be read (logged).
	Ref<Asset> LoadAsset(AssetHandle sceneHandle, AssetHandle assetHandle);

	// Whether the index names the handle as a scene or as any scene's asset.
	bool IsAssetHandleValid(AssetHandle assetHandle) const;
	// Whether that scene lists that asset; other scenes are not looked at.
	bool IsAssetHandleValid(AssetHandle sceneHandle, AssetHandle assetHandle) const;
	// The type the index records, found as LoadAsset finds the entry; None without one.
	AssetType GetAssetType(AssetHandle sceneHandle, AssetHandle assetHandle) const;

	// The stored application binary (the caller releases it); empty when its record does not lie
	// inside the file or its length disagrees with the index (logged).
	Buffer ReadAppBinary();
	uint64_t GetBuildVersion() const { return m_File.Header.BuildVersion; }
	const AssetPackFile& GetFile() const { return m_File; }

	// Writes the index to the log: every scene with its assets, then a count per asset type in
	// which an asset listed by several scenes counts once.
	void DumpAssetPackContentsToLog();

	// Writes the active project's pack for one domain ("AssetPack.vap" for the client,
	// "ServerAssetPack.vap" for the server), reporting progress 0 to 1. Needs the editor asset
	// manager. Always returns an empty reference; the result is the file and the log. Any thread
	// but the main one; the project stays active until it returns.
	static Ref<AssetPack> CreateFromActiveProject(std::atomic<float>& progress, EntityDomain domain);

private:
	// The index entry LoadAsset reads; null when no scene lists the asset.
	const AssetPackFile::AssetInfo* FindAssetInfo(AssetHandle sceneHandle, AssetHandle assetHandle) const;

	std::filesystem::path m_Path;
	AssetPackFile m_File;
	std::unordered_set<AssetHandle> m_AssetHandleIndex;
};

} // namespace Vorna
