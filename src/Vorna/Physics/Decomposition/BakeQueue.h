#pragma once

#include "Vorna/Core/UUID.h"
#include "Vorna/Physics/Decomposition/BakeOverlayState.h"
#include "Vorna/Physics/Decomposition/BakeResult.h"
#include "Vorna/Physics/Decomposition/DecompositionSettings.h"
#include "Vorna/Physics/Decomposition/PreFetchedMeshData.h"

#include <atomic>
#include <chrono>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <future>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Vorna {

class Scene;

namespace Decomposition {

struct BakeProgress;

// The bake a background task runs: DecompositionManager::BakeFromPreFetched, or a stand-in.
using BackgroundBake = std::function<BakeResult(const PreFetchedMeshData& data, UUID mesh, const Settings& settings, BakeProgress* progress,
                                                const std::atomic<bool>* cancel)>;

struct BakeQueueSpecification
{
	uint32_t HardwareThreads = 0; // 0: what the machine reports
	BackgroundBake Bake;          // null: DecompositionManager::BakeFromPreFetched
	std::chrono::nanoseconds PumpBudget = std::chrono::milliseconds(50); // prefetching and launching per pump
};

// Bakes convex hulls in the background so that Play, Simulate and the bake buttons never freeze
// the editor. Requests name a scene, the entities that want the hulls, the mesh and the settings;
// equal requests (same scene and mesh, identical settings) are merged. The main thread pumps the
// queue once per frame: it prefetches each mesh's data and launches a bake on a thread of its own,
// at most one at a time, or half the hardware threads when the settings allow concurrent baking.
// A finished bake becomes a ConvexHull asset "Physics/ConvexHulls/<mesh>-<key:016x>.vchull" (the
// key keeps the bakes of one mesh with other settings apart) that the requesting entities' MuJoCo
// mesh colliders then name. Main thread only.
class BakeQueue
{
public:
	explicit BakeQueue(BakeQueueSpecification specification = {});
	// Stops the bakes and waits for them.
	~BakeQueue();

	BakeQueue(const BakeQueue&) = delete;
	BakeQueue& operator=(const BakeQueue&) = delete;

	// Queues a bake of `mesh` for the entity, or adds the entity to an equal queued or running
	// bake. An invalid mesh handle queues nothing.
	void QueueBake(UUID sceneID, UUID entityID, UUID mesh, const Settings& settings, const std::string& name);
	// Queues every entity of `scene` with a MuJoCo mesh collider and a decomposition component
	// whose hull asset is missing or out of date, named by its parents' tags ("Robot -> Arm ->
	// Gripper"), and starts a new batch of the overlay's counters.
	void QueueBakeAll(Scene& scene);
	// True while a launched, not yet finalised bake lists the entity; queued requests do not count.
	bool IsBakeRunning(UUID entityID) const;
	// Once per frame: finalises finished bakes and launches queued ones within the concurrency
	// limit and about 50 ms.
	void ProcessBakeTasks();
	// Drops the queue, cancels the running bakes and waits for them; no result of theirs is used.
	void StopBakes();
	Decomposition::BakeOverlayState GetBakeOverlayState() const;

	uint32_t GetMaxConcurrentBakes() const { return m_MaxConcurrentBakes; }
	// Half the hardware threads, at least 1.
	static uint32_t MaxConcurrentBakesFor(uint32_t hardwareThreads);

private:
	struct QueuedBake
	{
		UUID SceneID = 0;
		std::vector<UUID> Entities; // in the order they asked
		UUID Mesh = 0;
		Settings BakeSettings;
		std::string Name; // for logs and the overlay
		std::shared_ptr<PreFetchedMeshData> PreFetched; // empty until the pump prefetches
	};

	// What a background task hands back: the bake, and the ".vchull" file it wrote of it (empty
	// when there were no hulls, the bake was cancelled, or the file could not be written). The file
	// is written on the task's thread: its flush to disk can take long on a busy disk, and the
	// frame must not wait for it.
	struct BakeOutcome
	{
		BakeResult Result;
		std::filesystem::path AssetFile;
	};

	struct BakeTask
	{
		UUID SceneID = 0;
		std::vector<UUID> Entities;
		UUID Mesh = 0;
		Settings BakeSettings;
		std::string Name;
		std::shared_ptr<BakeProgress> ProgressRecord;  // shared with the background task
		std::shared_ptr<std::atomic<bool>> Cancel;     // shared with the background task
		std::future<BakeOutcome> Future;
	};

	void LaunchOneBake(QueuedBake& request);
	void FinalizeCompletedTasks();
	void Finalize(BakeTask& task, const BakeOutcome& outcome, bool lastTask);
	uint32_t CountRunningTasks() const;

	BakeQueueSpecification m_Specification;
	uint32_t m_MaxConcurrentBakes = 1;
	std::deque<QueuedBake> m_Queue;
	std::map<uint64_t, BakeTask> m_Tasks; // by launch order
	uint64_t m_NextTaskID = 1;
	bool m_Prefetching = false;
	std::string m_PrefetchName;
	uint32_t m_CompletedCount = 0;
	float m_CumulativeSeconds = 0.0f;
	std::chrono::steady_clock::time_point m_BatchStart = std::chrono::steady_clock::now();
};

} // namespace Decomposition

} // namespace Vorna
