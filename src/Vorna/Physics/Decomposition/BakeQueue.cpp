#include "Vorna/Physics/Decomposition/BakeQueue.h"

#include "Vorna/Asset/AssetManager.h"
#include "Vorna/Asset/AssetManager/EditorAssetManager.h"
#include "Vorna/Asset/ConvexHullFormat.h"
#include "Vorna/Core/Log.h"
#include "Vorna/Editor/EditorAppLog.h"
#include "Vorna/Physics/Decomposition/BakeProgress.h"
#include "Vorna/Physics/Decomposition/BuildSettings.h"
#include "Vorna/Physics/Decomposition/CoACDHullBuilder.h"
#include "Vorna/Physics/Decomposition/ConvexHullAsset.h"
#include "Vorna/Physics/Decomposition/DecompositionManager.h"
#include "Vorna/Physics/Decomposition/SettingsHash.h"
#include "Vorna/Project/Project.h"
#include "Vorna/Scene/Components.h"
#include "Vorna/Scene/EntityTemplates.h"
#include "Vorna/Scene/MujocoComponents.h"
#include "Vorna/Scene/Scene.h"
#include "Vorna/Serialization/FileStreamWriter.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <exception>
#include <thread>
#include <utility>

namespace Vorna::Decomposition {

namespace {

constexpr const char* LogTag = "Decomposition";
constexpr float SettingsTolerance = 0.0001f;

template<typename T>
bool IsReady(const std::future<T>& future)
{
	return future.valid() && future.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
}

const char* BackendName(Backend backend)
{
	return backend == Backend::CoACD ? "CoACD" : "V-HACD";
}

float SecondsSince(std::chrono::steady_clock::time_point start)
{
	return std::chrono::duration<float>(std::chrono::steady_clock::now() - start).count();
}

bool Near(float a, float b)
{
	return std::fabs(a - b) < SettingsTolerance;
}

bool SameRegions(const std::vector<DetailRegion>& a, const std::vector<DetailRegion>& b)
{
	return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](const DetailRegion& x, const DetailRegion& y) {
		return x.Center == y.Center && x.HalfExtents == y.HalfExtents && x.Rotation == y.Rotation && x.ResolutionMultiplier == y.ResolutionMultiplier;
	});
}

// True when the component would still bake what `baked` describes. Threshold and voxel resolution
// are the component's own values: one above the scene's cap was baked lowered, and stays flagged.
bool ComponentMatches(const PhysicsDecompositionComponent& component, Backend sceneBackend, const Settings& baked)
{
	const Backend backend = component.ConvexBackendOverride ? component.ConvexBackend : sceneBackend;
	if (backend != baked.Backend || component.ConvexMaxHulls != baked.MaxHulls || component.ConvexMaxVerticesPerHull != baked.MaxVerticesPerHull ||
	    component.ConvexAutoSubdivisions != baked.AutoSubdivisions)
		return false;
	if (!Near(component.ConvexPadding, baked.Padding) || !Near(component.ConvexMinOccupancy, baked.MinOccupancy) ||
	    !SameRegions(component.ConvexDetailRegions, baked.DetailRegions))
		return false;
	return backend == Backend::CoACD ? Near(component.ConvexThreshold, baked.Threshold) : component.ConvexVoxelResolution == baked.VoxelResolution;
}

// "Robot -> Arm -> Gripper": the entity's tag after its ancestors' tags.
std::string DisplayName(Scene& scene, Entity entity)
{
	const auto* tag = entity.TryGetComponent<TagComponent>();
	std::string name = tag && !tag->Tag.empty() ? tag->Tag : std::string("Unnamed Mesh");
	for (UUID parent = entity.GetParentUUID(); parent != 0;)
	{
		Entity ancestor = scene.TryGetEntityWithUUID(parent);
		if (!ancestor)
			break;
		const auto* ancestorTag = ancestor.TryGetComponent<TagComponent>();
		name = (ancestorTag && !ancestorTag->Tag.empty() ? ancestorTag->Tag : Entity::NoName) + " -> " + name;
		parent = ancestor.GetParentUUID();
	}
	return name;
}

// Writes the hulls as "<mesh>-<key>.vchull" into `folder`; the path, or empty when the folder
// could not be made or the file not written (both logged). Any thread.
std::filesystem::path WriteHullFile(const std::filesystem::path& folder, UUID mesh, const Settings& settings, const BakeResult& result)
{
	std::error_code error;
	std::filesystem::create_directories(folder, error);
	if (error)
	{
		VN_CORE_ERROR_TAG(LogTag, "Failed to create ConvexHull asset directory: {} ({})", folder.string(), error.message());
		return {};
	}
	ConvexHullAsset asset;
	asset.SourceMesh = mesh;
	asset.Settings = settings;
	asset.Hulls = result.Hulls;
	const uint64_t key = result.Key != 0 ? result.Key : HashSettings(settings);
	const std::filesystem::path path = folder / fmt::format("{}-{:016x}.vchull", uint64_t(mesh), key);
	// The writer fills a temporary sibling and renames it over the file only when all went well.
	FileStreamWriter stream(path);
	const bool written = ConvexHullFormat::Write(stream, asset);
	if (!stream.Close() || !written)
	{
		VN_CORE_ERROR_TAG(LogTag, "Failed to write ConvexHull asset {}", path.string());
		return {};
	}
	return path;
}

// Makes the written file the asset the colliders name: the registry's handle of the file, reloaded,
// or a new registry entry. Without the editor's registry (a runtime) the asset lives in memory.
// 0 when it could not be registered.
AssetHandle RegisterHullAsset(const std::filesystem::path& path, UUID mesh, const Settings& settings, const BakeResult& result)
{
	if (const Ref<EditorAssetManager> manager = Project::GetEditorAssetManager())
	{
		AssetHandle handle = manager->GetAssetHandleFromFilePath(manager->GetRelativePath(path));
		if (handle != 0)
			manager->ReloadData(handle);
		else
			handle = manager->ImportAsset(path);
		if (handle == 0)
			VN_CORE_ERROR_TAG(LogTag, "Could not register ConvexHull asset {}", path.string());
		return handle;
	}
	const Ref<AssetManagerBase> manager = Project::GetAssetManager();
	if (!manager)
		return 0;
	Ref<ConvexHullAsset> asset = Ref<ConvexHullAsset>::Create();
	asset->Handle = AssetHandle();
	asset->SourceMesh = mesh;
	asset->Settings = settings;
	asset->Hulls = result.Hulls;
	manager->AddMemoryOnlyAsset(asset);
	return asset->Handle;
}

} // namespace

BakeQueue::BakeQueue(BakeQueueSpecification specification) : m_Specification(std::move(specification))
{
	if (!m_Specification.Bake)
		m_Specification.Bake = &DecompositionManager::BakeFromPreFetched;
	const uint32_t threads = m_Specification.HardwareThreads != 0 ? m_Specification.HardwareThreads : std::thread::hardware_concurrency();
	m_MaxConcurrentBakes = MaxConcurrentBakesFor(threads);
}

BakeQueue::~BakeQueue()
{
	StopBakes();
}

uint32_t BakeQueue::MaxConcurrentBakesFor(uint32_t hardwareThreads)
{
	return std::max(hardwareThreads / 2, 1u);
}

void BakeQueue::QueueBake(UUID sceneID, UUID entityID, UUID mesh, const Settings& settings, const std::string& name)
{
	if (!AssetManager::IsAssetHandleValid(mesh))
		return;
	const auto addTo = [&](auto& bake) {
		if (bake.SceneID != sceneID || bake.Mesh != mesh || !AreSettingsIdentical(bake.BakeSettings, settings))
			return false;
		if (std::find(bake.Entities.begin(), bake.Entities.end(), entityID) == bake.Entities.end())
			bake.Entities.push_back(entityID);
		return true;
	};
	for (auto& [id, task] : m_Tasks)
	{
		if (addTo(task))
			return;
	}
	for (QueuedBake& request : m_Queue)
	{
		if (addTo(request))
			return;
	}
	m_Queue.push_back({ sceneID, { entityID }, mesh, settings, name, nullptr });
}

void BakeQueue::QueueBakeAll(Scene& scene)
{
	const SceneLevelSettings& sceneSettings = scene.GetSettings().MujocoSettings.DecompositionSettings;
	for (const ECS::EntityHandle handle : scene.GetAllEntitiesWith<MujocoMeshColliderComponent, PhysicsDecompositionComponent>())
	{
		Entity entity(handle, &scene);
		const auto& collider = entity.GetComponent<MujocoMeshColliderComponent>();
		const auto& decomposition = entity.GetComponent<PhysicsDecompositionComponent>();
		if (!AssetManager::IsAssetHandleValid(collider.StaticMesh))
			continue;
		if (AssetManager::IsAssetHandleValid(collider.ConvexHullAsset) && !decomposition.RebakeRequested && !decomposition.CacheOutOfDate)
			continue;
		QueueBake(scene.GetUUID(), entity.GetUUID(), collider.StaticMesh, BuildSettings(decomposition, sceneSettings, false), DisplayName(scene, entity));
	}
	m_CompletedCount = 0;
	m_CumulativeSeconds = 0.0f;
	ResetCoACDFallbackCount();
	m_BatchStart = std::chrono::steady_clock::now();
}

bool BakeQueue::IsBakeRunning(UUID entityID) const
{
	return std::any_of(m_Tasks.begin(), m_Tasks.end(), [entityID](const auto& entry) {
		const std::vector<UUID>& entities = entry.second.Entities;
		return std::find(entities.begin(), entities.end(), entityID) != entities.end();
	});
}

uint32_t BakeQueue::CountRunningTasks() const
{
	return uint32_t(std::count_if(m_Tasks.begin(), m_Tasks.end(), [](const auto& entry) { return entry.second.Future.valid() && !IsReady(entry.second.Future); }));
}

void BakeQueue::ProcessBakeTasks()
{
	FinalizeCompletedTasks();
	if (m_Queue.empty())
	{
		m_Prefetching = false;
		return;
	}

	const uint32_t limit = m_Queue.front().BakeSettings.ConcurrentBaking ? m_MaxConcurrentBakes : 1;
	const auto start = std::chrono::steady_clock::now();
	while (!m_Queue.empty())
	{
		if (CountRunningTasks() >= limit)
		{
			FinalizeCompletedTasks();
			if (CountRunningTasks() >= limit)
				break;
		}
		QueuedBake& front = m_Queue.front();
		if (!front.PreFetched)
		{
			m_Prefetching = true;
			m_PrefetchName = front.Name;
			front.PreFetched = std::make_shared<PreFetchedMeshData>(DecompositionManager::Get().PreFetchMeshData(front.Mesh));
		}
		LaunchOneBake(front);
		m_Queue.pop_front();
		// Prefetching reads whole meshes: a long queue is spread over frames.
		if (std::chrono::steady_clock::now() - start > m_Specification.PumpBudget && !m_Queue.empty())
			return;
	}
	m_Prefetching = false;
}

void BakeQueue::LaunchOneBake(QueuedBake& request)
{
	auto progress = std::make_shared<BakeProgress>();
	auto cancel = std::make_shared<std::atomic<bool>>(false);
	std::filesystem::path folder = Project::GetActiveAssetDirectory() / "Physics" / "ConvexHulls";
	std::future<BakeOutcome> future = std::async(std::launch::async, [bake = m_Specification.Bake, data = request.PreFetched, progress, cancel,
	                                                                   mesh = request.Mesh, settings = request.BakeSettings, folder = std::move(folder)] {
		BakeOutcome outcome;
		outcome.Result = bake(*data, mesh, settings, progress.get(), cancel.get());
		if (!outcome.Result.Hulls.empty() && !cancel->load())
			outcome.AssetFile = WriteHullFile(folder, mesh, settings, outcome.Result);
		return outcome;
	});
	m_Tasks.emplace(m_NextTaskID++, BakeTask{ request.SceneID, std::move(request.Entities), request.Mesh, request.BakeSettings, std::move(request.Name),
	                                          std::move(progress), std::move(cancel), std::move(future) });
}

void BakeQueue::FinalizeCompletedTasks()
{
	for (auto it = m_Tasks.begin(); it != m_Tasks.end();)
	{
		BakeTask& task = it->second;
		if (!task.Future.valid())
		{
			it = m_Tasks.erase(it);
			continue;
		}
		if (!IsReady(task.Future))
		{
			++it;
			continue;
		}

		BakeOutcome outcome;
		try
		{
			outcome = task.Future.get();
		}
		catch (const std::exception& error)
		{
			// A failed bake must not end the editor's frame: it counts as a bake without hulls.
			EditorAppLog::Error("Convex bake failed for '{}': {}", task.Name, error.what());
		}
		catch (...)
		{
			EditorAppLog::Error("Convex bake failed for '{}' with an unknown error", task.Name);
		}
		if (!task.Cancel->load())
			Finalize(task, outcome, m_Tasks.size() == 1 && m_Queue.empty());
		it = m_Tasks.erase(it);
	}
}

void BakeQueue::Finalize(BakeTask& task, const BakeOutcome& outcome, bool lastTask)
{
	const BakeResult& result = outcome.Result;
	const Ref<Scene> scene = Scene::GetScene(task.SceneID);
	if (scene)
	{
		const Backend sceneBackend = scene->GetSettings().MujocoSettings.DecompositionSettings.DefaultBackend;
		for (const UUID id : task.Entities)
		{
			Entity entity = scene->TryGetEntityWithUUID(id);
			auto* decomposition = entity ? entity.TryGetComponent<PhysicsDecompositionComponent>() : nullptr;
			const auto* collider = entity ? entity.TryGetComponent<MujocoMeshColliderComponent>() : nullptr;
			if (decomposition && collider && collider->StaticMesh == task.Mesh && ComponentMatches(*decomposition, sceneBackend, task.BakeSettings))
			{
				decomposition->RebakeRequested = false;
				decomposition->CacheOutOfDate = false;
			}
		}
	}

	if (!outcome.AssetFile.empty())
	{
		const AssetHandle handle = RegisterHullAsset(outcome.AssetFile, task.Mesh, task.BakeSettings, result);
		VN_CORE_TRACE_TAG(LogTag, "Saved ConvexHullAsset: {} ({} hulls) -> {}", handle, result.Hulls.size(), outcome.AssetFile.string());
		if (handle != 0 && scene)
		{
			for (const UUID id : task.Entities)
			{
				Entity entity = scene->TryGetEntityWithUUID(id);
				auto* collider = entity ? entity.TryGetComponent<MujocoMeshColliderComponent>() : nullptr;
				if (collider && collider->StaticMesh == task.Mesh)
					collider->ConvexHullAsset = handle;
			}
		}
	}

	++m_CompletedCount;
	m_CumulativeSeconds += result.Seconds;
	EditorAppLog::Info("Convex bake complete [{}]: {} hull(s) ({}) in {:.2f}s for '{}'", BackendName(task.BakeSettings.Backend), result.Hulls.size(),
	                   result.FromCache ? "cache" : "baked", result.Seconds, task.Name);
	if (lastTask)
		EditorAppLog::Info("All convex bakes complete: {} meshes in {:.2f}s (wall) / {:.2f}s (cumulative)", m_CompletedCount, SecondsSince(m_BatchStart),
		                   m_CumulativeSeconds);
}

void BakeQueue::StopBakes()
{
	m_Queue.clear();
	m_Prefetching = false;
	m_PrefetchName.clear();
	for (auto& [id, task] : m_Tasks)
		task.Cancel->store(true);
	// Each future's destruction waits for its bake, which notices the flag and returns early
	// without writing its file. (One that finished writing just before stays: it holds the right
	// hulls for its key, and may replace a file a collider already names.)
	m_Tasks.clear();
}

BakeOverlayState BakeQueue::GetBakeOverlayState() const
{
	BakeOverlayState state;
	state.MeshesRemaining = uint32_t(m_Queue.size());
	state.Active = !m_Queue.empty();
	for (const QueuedBake& request : m_Queue)
		state.CollidersRemaining += uint32_t(request.Entities.size());
	for (const auto& [id, task] : m_Tasks)
	{
		if (!task.Future.valid() || IsReady(task.Future))
			continue;
		++state.MeshesRemaining;
		++state.ActiveThreads;
		state.Active = true;
		state.CollidersRemaining += uint32_t(task.Entities.size());
		ActiveBakeState row;
		row.Name = task.Name;
		row.Backend = task.BakeSettings.Backend;
		if (const BakeProgress* progress = task.ProgressRecord.get())
		{
			row.Fraction = progress->Fraction;
			row.StageFraction = progress->StageFraction;
			row.PassIndex = progress->PassIndex;
			row.PassCount = progress->PassCount;
			row.HullCount = progress->HullCount;
			row.MaxHullCount = progress->MaxHullCount;
			std::scoped_lock lock(task.ProgressRecord->TextMutex);
			row.Stage = progress->Stage;
			row.Operation = progress->Operation;
		}
		state.ActiveBakes.push_back(std::move(row));
	}
	if (m_Prefetching)
	{
		state.Active = true;
		state.Prefetching = true;
		state.PrefetchName = m_PrefetchName;
	}
	state.Completed = m_CompletedCount;
	state.FallbackCount = int32_t(GetCoACDFallbackCount());
	state.ElapsedSeconds = SecondsSince(m_BatchStart);
	state.CumulativeSeconds = m_CumulativeSeconds;
	return state;
}

} // namespace Vorna::Decomposition
