#pragma once

#include "Vorna/Physics/Decomposition/Backend.h"
#include "Vorna/Physics/Decomposition/DetailRegion.h"

#include <cstdint>
#include <vector>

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

// The settings one bake runs with: the entity's choices capped by the scene's values. A convex
// hull asset and a cache file keep them beside their hulls, so a later bake can tell whether they
// changed. Only the selected backend's own parameters count when settings are compared or hashed.
struct Settings
{
	Decomposition::Backend Backend = Decomposition::Backend::VHACD;
	int32_t MaxHulls = -1;              // hull budget; -1 lets the decomposer decide
	int32_t MaxVerticesPerHull = 256;   // CoACD vertex limit per hull
	float Padding = 0.001f;             // outward offset of hull vertices, mesh units
	float MinOccupancy = 0.0001f;       // smallest volume fraction a hull must fill to stay
	uint32_t AutoSubdivisions = 1;      // N x N x N grid of separately decomposed cells (2..8)
	bool UseCache = true;               // read and write the decomposition cache
	bool ForceRebake = false;           // skip reading the cache; a new file is still written
	std::vector<DetailRegion> DetailRegions;
	float Threshold = 0.05f;            // CoACD concavity threshold; at most the scene's MaxThreshold
	uint32_t VoxelResolution = 400000;  // V-HACD voxel count; at most the scene's MaxVoxelResolution
	uint32_t VHACDMaxVerticesPerHull = 128;
	float VolumeErrorPct = 1.0f;        // V-HACD volume error tolerance, percent
	uint32_t MaxRecursionDepth = 10;    // V-HACD
	bool VHACDInternalThreading = true; // V-HACD may use threads inside one bake
	bool ConcurrentBaking = false;      // several background bakes may run at once
	bool ShowBakeDebugHUD = true;       // per-thread bake overlay while this bake runs
	bool ShowPrefetchStatus = false;    // data-preparation progress bar

	bool operator==(const Settings&) const = default;
};

} // namespace Vorna::Decomposition
