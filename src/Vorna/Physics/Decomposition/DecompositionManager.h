#pragma once

#include "Vorna/Core/Ref.h"
#include "Vorna/Core/UUID.h"
#include "Vorna/Physics/Decomposition/BakeOverlayState.h"
#include "Vorna/Physics/Decomposition/BakeResult.h"
#include "Vorna/Physics/Decomposition/PreFetchedMeshData.h"

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <string>

namespace Vorna {

class Scene;

namespace Decomposition {

struct BakeProgress;
struct Settings;

} // namespace Decomposition

// Bakes the convex hulls of mesh colliders and keeps them in the project's decomposition cache
// ("Cache/Mujoco/Convex/<mesh>-<key>.mjcch"). The static functions bake on the caller's thread;
// the built-in manager's queue bakes in the background (Decomposition::BakeQueue). A replacement
// can be installed (SetInstance), so that tests can drive the editor's preparation with bakes of
// their own. Main thread unless a function says otherwise.
class DecompositionManager
{
public:
	virtual ~DecompositionManager() = default;

	// The installed manager; the built-in one that bakes nothing when none is installed.
	static DecompositionManager& Get();
	// Installs `manager` (not owned; null puts the built-in one back) and returns the one it replaces.
	static DecompositionManager* SetInstance(DecompositionManager* manager);

	// Queues a background bake of `mesh` for one entity (merged with an equal queued or running one).
	virtual void QueueBake(UUID sceneID, UUID entityID, UUID mesh, const Decomposition::Settings& settings, const std::string& name);
	// Queues a bake for every entity of `scene` with a decomposition component and a mesh whose
	// hull asset is missing or out of date. A null scene does nothing.
	virtual void QueueBakeAll(const Ref<Scene>& scene);
	// True while a running bake lists the entity.
	virtual bool IsBakeRunning(UUID entityID) const;
	// Clears the queue, cancels the running bakes and waits for them.
	virtual void StopBakes();
	// Advances the bake tasks by one frame.
	virtual void ProcessBakeTasks();
	virtual Decomposition::BakeOverlayState GetBakeOverlayState() const;
	// The flattened vertices and triangles of the static mesh asset `meshHandle`, for a bake on
	// another thread; empty when the mesh or its source is not there.
	virtual Decomposition::PreFetchedMeshData PreFetchMeshData(UUID meshHandle);

	// The project's decomposition cache folder, created when missing (a failure is logged and the
	// path still returned; writes into it then fail). Any thread.
	static std::filesystem::path GetCacheDirectory();
	// Bakes prefetched mesh data of `mesh` through the cache. `progress` and `cancel` may be null;
	// a raised cancel gives an empty or partial result and writes no file. Any thread.
	static Decomposition::BakeResult BakeFromPreFetched(const Decomposition::PreFetchedMeshData& data, UUID mesh, const Decomposition::Settings& settings,
	                                                    Decomposition::BakeProgress* progress, const std::atomic<bool>* cancel);
	// Flattens the static mesh `mesh` and bakes it through the cache; an empty result when the mesh
	// or its source is not there. The caller's thread (it reads assets).
	static Decomposition::BakeResult GetOrBake(UUID mesh, const Decomposition::Settings& settings, Decomposition::BakeProgress* progress,
	                                           const std::atomic<bool>* cancel);
	// The newest cache file of `mesh` whose stored settings match, for callers without the mesh
	// data. It cannot tell whether the mesh changed since: callers that have the data bake through
	// BakeFromPreFetched, whose lookup goes by the exact key. Empty when none. Any thread.
	static Decomposition::BakeResult TryLoadCached(UUID mesh, const Decomposition::Settings& settings);
	// The cache file of exactly this mesh data and these settings; empty when there is none or
	// the settings do not use the cache. A mesh re-imported with other geometry never finds the
	// hulls of its old data here. Any thread.
	static Decomposition::BakeResult TryLoadCachedExact(const Decomposition::PreFetchedMeshData& data, UUID mesh,
	                                                    const Decomposition::Settings& settings);
	// Deletes every cache file and logs how many. Returns that count.
	static uint32_t ClearCache();
};

} // namespace Vorna
