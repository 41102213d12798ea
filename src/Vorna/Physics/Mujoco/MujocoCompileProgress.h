#pragma once

#include "Vorna/Core/Ref.h"
#include "Vorna/Core/UUID.h"
#include "Vorna/Physics/Decomposition/BakeProgress.h"
#include "Vorna/Physics/Decomposition/ConvexHullAsset.h"
#include "Vorna/Physics/Decomposition/PreFetchedMeshData.h"

#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>
#include <unordered_map>

namespace Vorna {

class MujocoSceneAsset;

// What a MuJoCo model build reports while the editor prepares Play or Simulate: the build writes
// it on the compile thread, the user interface reads it on the main thread. The two texts are
// guarded by StageMutex; the counters need no lock. The maps are filled on the main thread before
// the build starts and only read afterwards.
struct MujocoCompileProgress
{
	// Assets loaded on the main thread before an asynchronous build; the build takes its asset
	// from here first.
	std::unordered_map<UUID, Ref<MujocoSceneAsset>> PreloadedAssets;
	// Meshes of mesh colliders, flattened on the main thread, by mesh asset handle.
	std::unordered_map<UUID, Decomposition::PreFetchedMeshData> PreFetchedMeshes;
	// Convex hull assets of mesh colliders, by handle; null for one that did not load (the build
	// then does not ask the asset manager again).
	std::unordered_map<UUID, Ref<ConvexHullAsset>> HullAssets;

	std::mutex StageMutex; // guards EntityName, Stage and ConvexBakeName
	std::string EntityName; // root entity being built
	std::string Stage;      // current build stage

	// A mesh collider's hulls being baked by the build itself (no cache and no hull asset).
	std::atomic<bool> ConvexBakeActive = false;
	Decomposition::BakeProgress ConvexBakeProgress;
	std::string ConvexBakeName; // entity whose mesh is baked; kept after the bake

	std::atomic<int32_t> CompletedInstances = 0; // one per successful build
	int32_t TotalInstances = 0;                  // set by the scene before it builds

	// Sets both texts under the lock. Any thread.
	void SetCompileStage(const std::string& entityName, const std::string& stage)
	{
		std::scoped_lock lock(StageMutex);
		EntityName = entityName;
		Stage = stage;
	}

	// Publishes the start of a bake of `entityName`'s mesh: its name, a progress at pass 0 of 1,
	// and the active flag. Compile thread.
	void BeginConvexBake(const std::string& entityName)
	{
		{
			std::scoped_lock lock(StageMutex);
			ConvexBakeName = entityName;
		}
		ConvexBakeProgress.Fraction = 0.0f;
		ConvexBakeProgress.StageFraction = 0.0f;
		ConvexBakeProgress.PassIndex = 0;
		ConvexBakeProgress.PassCount = 1;
		ConvexBakeActive.store(true);
	}
};

} // namespace Vorna
