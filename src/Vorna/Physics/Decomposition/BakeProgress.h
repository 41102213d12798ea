#pragma once

#include <cstdint>
#include <mutex>

namespace Vorna::Decomposition {

// Progress of one bake: written by the bake's thread, read by the user interface. The numbers are
// plain values written without a lock (a reader may see a mix of two updates, which only shows as
// a jumpy bar); the two texts are written and read under `TextMutex`.
struct BakeProgress
{
	float Fraction = 0.0f;      // whole bake 0..1; -1 while there is no estimate; 1 when done
	float PassFraction = 0.0f;  // current pass 0..1, as the decomposer reports it
	float StageFraction = 0.0f; // decomposer's current stage 0..1; -1 while there is no estimate
	uint32_t PassIndex = 0;     // current pass (piece) of the bake
	uint32_t PassCount = 1;
	uint32_t HullCount = 0;     // hulls made so far in the current pass
	uint32_t MaxHullCount = 0;  // hull budget of the current pass

	std::mutex TextMutex;       // guards Stage and Operation
	char Stage[64] = {};        // decomposer's current stage, NUL-terminated
	char Operation[64] = {};    // decomposer's current operation, NUL-terminated
};

} // namespace Vorna::Decomposition
