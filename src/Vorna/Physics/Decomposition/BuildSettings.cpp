#include "Vorna/Physics/Decomposition/BuildSettings.h"

#include "Vorna/Scene/MujocoComponents.h"

#include <algorithm>

namespace Vorna::Decomposition {

Settings BuildSettings(const PhysicsDecompositionComponent& component, const SceneLevelSettings& scene, bool force)
{
	Settings settings;
	settings.Backend = component.ConvexBackendOverride ? component.ConvexBackend : scene.DefaultBackend;
	settings.MaxHulls = component.ConvexMaxHulls;
	settings.MaxVerticesPerHull = component.ConvexMaxVerticesPerHull;
	settings.Padding = component.ConvexPadding;
	settings.MinOccupancy = component.ConvexMinOccupancy;
	settings.AutoSubdivisions = component.ConvexAutoSubdivisions;
	settings.DetailRegions = component.ConvexDetailRegions;
	settings.UseCache = true;
	settings.ForceRebake = force || component.RebakeRequested;
	// A NaN on either side fails the comparison and keeps the component's own value.
	settings.Threshold = scene.MaxThreshold < component.ConvexThreshold ? scene.MaxThreshold : component.ConvexThreshold;
	settings.VoxelResolution = std::min(scene.MaxVoxelResolution, component.ConvexVoxelResolution);
	settings.VHACDMaxVerticesPerHull = scene.VHACDMaxVerticesPerHull;
	settings.VolumeErrorPct = scene.VolumeErrorPct;
	settings.MaxRecursionDepth = scene.MaxRecursionDepth;
	settings.VHACDInternalThreading = scene.VHACDInternalThreading;
	settings.ConcurrentBaking = scene.ConcurrentBaking;
	return settings;
}

} // namespace Vorna::Decomposition
