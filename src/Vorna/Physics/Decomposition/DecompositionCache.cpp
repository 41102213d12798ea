#include "Vorna/Physics/Decomposition/DecompositionManager.h"

#include "Vorna/Asset/AssetManager.h"
#include "Vorna/Core/Log.h"
#include "Vorna/Editor/EditorAppLog.h"
#include "Vorna/Physics/Decomposition/DecompositionSettings.h"
#include "Vorna/Physics/Decomposition/HullCacheFile.h"
#include "Vorna/Physics/Decomposition/MeshBake.h"
#include "Vorna/Physics/Decomposition/MeshFlattening.h"
#include "Vorna/Physics/Decomposition/SettingsHash.h"
#include "Vorna/Project/Project.h"
#include "Vorna/Renderer/MeshSource.h"
#include "Vorna/Renderer/StaticMesh.h"

#include <fmt/format.h>

#include <chrono>

namespace Vorna {

namespace {

struct MeshAssets
{
	Ref<StaticMesh> Mesh;
	Ref<MeshSource> Source;
};

MeshAssets FetchMeshAssets(UUID mesh)
{
	MeshAssets assets;
	assets.Mesh = AssetManager::GetAsset<StaticMesh>(mesh);
	if (assets.Mesh)
		assets.Source = AssetManager::GetAsset<MeshSource>(assets.Mesh->GetMeshSource());
	return assets;
}

bool IsCacheFileName(const std::filesystem::path& path)
{
	return path.extension() == ".mjcch";
}

} // namespace

Decomposition::PreFetchedMeshData DecompositionManager::PreFetchMeshData(UUID meshHandle)
{
	const MeshAssets assets = FetchMeshAssets(meshHandle);
	if (!assets.Mesh || !assets.Source)
		return {};
	Decomposition::FlatMeshData flat = Decomposition::FlattenStaticMesh(*assets.Mesh, *assets.Source);
	return { std::move(flat.Vertices), std::move(flat.Triangles) };
}

std::filesystem::path DecompositionManager::GetCacheDirectory()
{
	const std::filesystem::path folder = Project::GetCacheDirectory() / "Mujoco" / "Convex";
	std::error_code error;
	std::filesystem::create_directories(folder, error);
	if (error)
		VN_CORE_ERROR_TAG("Decomposition", "Could not create the hull cache folder {}: {}", folder.string(), error.message());
	return folder;
}

Decomposition::BakeResult DecompositionManager::BakeFromPreFetched(const Decomposition::PreFetchedMeshData& data, UUID mesh,
                                                                   const Decomposition::Settings& settings, Decomposition::BakeProgress* progress,
                                                                   const std::atomic<bool>* cancel)
{
	if (cancel && cancel->load())
		return {};
	const Decomposition::FlatMeshData flat{ data.Vertices, data.Triangles };
	return Decomposition::BakeInternal(flat, mesh, settings, progress, cancel);
}

Decomposition::BakeResult DecompositionManager::GetOrBake(UUID mesh, const Decomposition::Settings& settings, Decomposition::BakeProgress* progress,
                                                          const std::atomic<bool>* cancel)
{
	if (cancel && cancel->load())
		return {};
	const MeshAssets assets = FetchMeshAssets(mesh);
	if (!assets.Mesh || !assets.Source)
		return {};
	return Decomposition::BakeInternal(Decomposition::FlattenStaticMesh(*assets.Mesh, *assets.Source), mesh, settings, progress, cancel);
}

Decomposition::BakeResult DecompositionManager::TryLoadCached(UUID mesh, const Decomposition::Settings& settings)
{
	if (!settings.UseCache || !AssetManager::IsAssetHandleValid(mesh))
		return {};
	const std::filesystem::path folder = Project::GetCacheDirectory() / "Mujoco" / "Convex";
	std::error_code error;
	if (!std::filesystem::is_directory(folder, error))
		return {};

	const std::string prefix = fmt::format("{}-", uint64_t(mesh));
	Decomposition::BakeResult chosen;
	std::filesystem::file_time_type chosenTime;
	bool found = false;
	std::filesystem::directory_iterator entries(folder, error);
	for (const std::filesystem::directory_iterator end; !error && entries != end; entries.increment(error))
	{
		const std::filesystem::directory_entry& entry = *entries;
		std::error_code entryError;
		const std::string name = entry.path().filename().string();
		if (!entry.is_regular_file(entryError) || !IsCacheFileName(entry.path()) || !name.starts_with(prefix))
			continue;
		Decomposition::BakeResult candidate;
		if (!Decomposition::TryLoadCache(entry.path(), settings, candidate))
			continue;
		const std::filesystem::file_time_type written = entry.last_write_time(entryError);
		if (!found || written > chosenTime)
		{
			chosen = std::move(candidate);
			chosenTime = written;
			found = true;
		}
	}
	return chosen;
}

Decomposition::BakeResult DecompositionManager::TryLoadCachedExact(const Decomposition::PreFetchedMeshData& data, UUID mesh,
                                                                   const Decomposition::Settings& settings)
{
	if (!settings.UseCache)
		return {};
	const auto start = std::chrono::steady_clock::now();
	const Decomposition::FlatMeshData flat{ data.Vertices, data.Triangles };
	const uint64_t key = Decomposition::MakeCacheKey(Decomposition::HashSettings(settings), Decomposition::HashMeshData(flat));
	const std::filesystem::path path = Project::GetCacheDirectory() / "Mujoco" / "Convex" / Decomposition::CacheFileName(mesh, key);
	Decomposition::BakeResult result;
	if (!Decomposition::TryLoadCache(path, settings, result) || result.Key != key)
		return {};
	result.Seconds = std::chrono::duration<float>(std::chrono::steady_clock::now() - start).count();
	return result;
}

uint32_t DecompositionManager::ClearCache()
{
	const std::filesystem::path folder = GetCacheDirectory();
	uint32_t removed = 0;
	std::error_code error;
	std::filesystem::directory_iterator entries(folder, error);
	for (const std::filesystem::directory_iterator end; !error && entries != end; entries.increment(error))
	{
		if (!IsCacheFileName(entries->path()))
			continue;
		std::error_code removeError;
		if (std::filesystem::remove(entries->path(), removeError))
			++removed;
	}
	EditorAppLog::Info("Cleared {} cached convex hull file(s) from {}", removed, folder.string());
	return removed;
}

} // namespace Vorna
