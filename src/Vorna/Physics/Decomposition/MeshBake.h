#pragma once

#include "Vorna/Core/UUID.h"
#include "Vorna/Physics/Decomposition/BakeResult.h"
#include "Vorna/Physics/Decomposition/FlatMeshData.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <vector>

// The core of every bake, shared by the synchronous and the prefetched forms. Internal to the
// decomposition service.
namespace Vorna::Decomposition {

struct BakeProgress;
struct Settings;

// Decomposes one piece: BuildCoACDHulls or BuildVHACDHulls, or a stand-in in tests.
using HullBuilder = std::function<std::vector<ConvexHull>(const FlatMeshData& piece, const Settings& settings, BakeProgress* progress,
                                                          const std::atomic<bool>* cancel, uint32_t passIndex, uint32_t passCount)>;

// The builder of the settings' backend.
std::vector<ConvexHull> BuildHullsForBackend(const FlatMeshData& piece, const Settings& settings, BakeProgress* progress,
                                             const std::atomic<bool>* cancel, uint32_t passIndex, uint32_t passCount);

// Most hulls a split bake keeps.
uint32_t SplitHullCap(const Settings& settings);

// Builds the hulls of a flat mesh: whole, or split into a grid of up to 8 x 8 x 8 cells (2 or more
// subdivisions), or into detail regions and the rest, each region with its own finer resolution.
// Triangles with indices out of range never reach a split piece. A raised cancel ends a split with
// no hulls. Any thread.
std::vector<ConvexHull> BuildHullsWithDetail(const FlatMeshData& flat, const Settings& settings, BakeProgress* progress,
                                             const std::atomic<bool>* cancel, const HullBuilder& builder = BuildHullsForBackend);

// One bake of `flat`, the mesh of `mesh`: the cache file of its key when there is one to use,
// otherwise the hulls built and written to the cache. A cancelled bake writes nothing; failure to
// write the cache file is logged and the hulls are still returned. Any thread.
BakeResult BakeInternal(const FlatMeshData& flat, UUID mesh, const Settings& settings, BakeProgress* progress, const std::atomic<bool>* cancel,
                        const HullBuilder& builder = BuildHullsForBackend);

} // namespace Vorna::Decomposition
