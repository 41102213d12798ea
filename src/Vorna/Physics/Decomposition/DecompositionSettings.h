#pragma once

#include "Vorna/Physics/Decomposition/Backend.h"

#include <cstdint>

// Scene-wide defaults of convex decomposition. The decomposition bakes themselves come with the
// collider subsystem; scenes store and copy these values from the start.
namespace Vorna::Decomposition {

// The scene's decomposition defaults and caps. An entity's own voxel resolution and threshold are
// clamped down to the two caps when its bake settings are built.
struct SceneLevelSettings
{
	Backend DefaultBackend = Backend::VHACD;  // algorithm for entities without their own choice
	bool ShowBakeDebugHUD = false;            // per-thread bake overlay
	bool ShowPrefetchStatus = false;          // data-preparation progress bar
	bool ConcurrentBaking = false;            // several meshes bake at once
	bool VHACDInternalThreading = true;       // V-HACD uses threads inside one mesh
	uint32_t VHACDMaxVerticesPerHull = 128;
	float VolumeErrorPct = 1.0f;              // percent
	uint32_t MaxRecursionDepth = 10;
	uint32_t MaxVoxelResolution = 400000;     // cap on any entity's V-HACD voxel resolution
	float MaxThreshold = 0.05f;               // cap on any entity's CoACD concavity threshold
};

} // namespace Vorna::Decomposition
