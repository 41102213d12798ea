#pragma once

#include "Vorna/Physics/Decomposition/ConvexHull.h"

#include <cstdint>
#include <vector>

namespace Vorna::Decomposition {

// The outcome of one bake or cache load.
struct BakeResult
{
	std::vector<ConvexHull> Hulls; // in the order the pieces were produced
	bool FromCache = false;        // read from a cache file
	uint64_t Key = 0;              // cache key the hulls were baked or found under; 0 when none
	float Seconds = 0.0f;          // wall-clock time of the bake or load
};

} // namespace Vorna::Decomposition
