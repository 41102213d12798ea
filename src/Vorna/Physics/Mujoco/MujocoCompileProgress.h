#pragma once

#include "Vorna/Core/Ref.h"
#include "Vorna/Core/UUID.h"
#include "Vorna/Physics/Decomposition/PreFetchedMeshData.h"

#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>
#include <unordered_map>

namespace Vorna {

class Asset;
class MujocoSceneAsset;

// What a MuJoCo model build reports while the editor prepares Play or Simulate: the build writes
// it on the compile thread, the user interface reads it on the main thread. The two texts are
// guarded by StageMutex; the counters need no lock.
struct MujocoCompileProgress
{
	// Assets loaded on the main thread before an asynchronous build; the build takes its asset
	// from here first.
	std::unordered_map<UUID, Ref<MujocoSceneAsset>> PreloadedAssets;
	// Meshes of mesh colliders, flattened on the main thread, by mesh asset handle.
	std::unordered_map<UUID, Decomposition::PreFetchedMeshData> PreFetchedMeshes;
	// Convex hull assets of mesh colliders, by handle.
	std::unordered_map<UUID, Ref<Asset>> ConvexHullAssets;

	std::mutex StageMutex; // guards EntityName and Stage
	std::string EntityName; // root entity being built
	std::string Stage;      // current build stage

	std::atomic<int32_t> CompletedInstances = 0; // one per successful build
	int32_t TotalInstances = 0;                  // set by the scene before it builds

	// Sets both texts under the lock. Any thread.
	void SetCompileStage(const std::string& entityName, const std::string& stage)
	{
		std::scoped_lock lock(StageMutex);
		EntityName = entityName;
		Stage = stage;
	}
};

} // namespace Vorna
