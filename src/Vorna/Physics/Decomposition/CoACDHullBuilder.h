#pragma once

#include "Vorna/Physics/Decomposition/ConvexHull.h"
#include "Vorna/Physics/Decomposition/FlatMeshData.h"

#include <atomic>
#include <cstdint>
#include <vector>

namespace Vorna::Decomposition {

struct BakeProgress;
struct Settings;

// Decomposes one piece with CoACD: coincident vertices are welded first, CoACD runs with the
// settings' threshold (within 0.01..1), hull budget and vertex limit (at least 4), tiny hulls are
// dropped and the rest padded outward. CoACD cannot be interrupted: a cancel raised while it runs
// discards its output. A piece CoACD cannot take (fewer than 4 welded vertices, a non-finite
// coordinate, no volume, no triangle left) or gives no hull for, or a missing CoACD library, is
// decomposed with V-HACD instead and counted in GetCoACDFallbackCount. Any thread.
std::vector<ConvexHull> BuildCoACDHulls(const FlatMeshData& piece, const Settings& settings, BakeProgress* progress,
                                        const std::atomic<bool>* cancel, uint32_t passIndex, uint32_t passCount);

// Pieces that fell back to V-HACD since the last reset. Any thread.
uint32_t GetCoACDFallbackCount();
void ResetCoACDFallbackCount();

} // namespace Vorna::Decomposition
