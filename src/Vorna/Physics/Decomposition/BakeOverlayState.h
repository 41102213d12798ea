#pragma once

#include "Vorna/Physics/Decomposition/Backend.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Vorna::Decomposition {

// One running background bake as the viewport's overlay shows it.
struct ActiveBakeState
{
	std::string Name;
	Decomposition::Backend Backend = Decomposition::Backend::VHACD;
	// Copies of the bake's progress numbers and texts (see BakeProgress).
	float Fraction = 0.0f;
	float StageFraction = 0.0f;
	uint32_t PassIndex = 0;
	uint32_t PassCount = 1;
	uint32_t HullCount = 0;
	uint32_t MaxHullCount = 0;
	std::string Stage;
	std::string Operation;
};

// A snapshot of the background bakes, taken on the main thread.
struct BakeOverlayState
{
	bool Active = false;             // anything queued, running or being prefetched
	uint32_t CollidersRemaining = 0; // entities waiting for a queued or running bake
	uint32_t ActiveThreads = 0;      // running bakes whose result is not ready yet
	uint32_t Completed = 0;          // bakes finished since the last QueueBakeAll
	uint32_t MeshesRemaining = 0;    // queued bakes plus ActiveThreads
	bool Prefetching = false;        // the pump is reading mesh data for a bake
	std::string PrefetchName;        // the bake last prefetched, while Prefetching
	std::vector<ActiveBakeState> ActiveBakes; // in launch order
	float ElapsedSeconds = 0.0f;     // since the last QueueBakeAll
	float CumulativeSeconds = 0.0f;  // the finished bakes' own times added up
	int32_t FallbackCount = 0;       // CoACD runs that fell back to V-HACD since the last QueueBakeAll
};

} // namespace Vorna::Decomposition
