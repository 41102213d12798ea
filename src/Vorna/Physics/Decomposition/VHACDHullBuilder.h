#pragma once

#include "Vorna/Physics/Decomposition/ConvexHull.h"
#include "Vorna/Physics/Decomposition/FlatMeshData.h"

#include <atomic>
#include <cstdint>
#include <vector>

namespace Vorna::Decomposition {

struct BakeProgress;
struct Settings;

// What one V-HACD run of a piece is given, derived from the piece and the settings.
struct VHACDRunPlan
{
	uint32_t HullLimit = 64;          // MaxHulls within 1..2048; 64 when not positive
	uint32_t VoxelResolution = 100000; // within 100000..64000000
	uint32_t RecursionDepth = 1;       // within 1..14
	bool Flat = false;                 // the piece's smallest extent is within the thickness offset
	int ThinAxis = 0;                  // 0, 1, 2 for x, y, z; used when Flat
	float Thickness = 0.0f;            // offset given to a flat piece's thin axis, mesh units
	float JitterAmplitude = 0.0f;      // largest shake of a point, mesh units
	double MinHullVolume = 0.0;        // hulls V-HACD measures below it are dropped; 0: none
};

VHACDRunPlan PlanVHACDRun(const FlatMeshData& piece, const Settings& settings);

// The points handed to V-HACD: every vertex shaken by a deterministic amount of at most the
// jitter amplitude (a flat piece also pushed alternately to either side of its thin axis), three
// floats per vertex. The same piece always gives the same points.
std::vector<float> MakeVHACDPoints(const FlatMeshData& piece, const VHACDRunPlan& plan);

// V-HACD's stage or operation text as the overlay shows it: underscores become blanks, the first
// letter of each underscore-separated word upper case and the rest lower case; at most 63
// characters and a terminating zero.
void PrettifyStageText(const char* text, char (&out)[64]);

// Decomposes one piece with V-HACD: progress goes to `progress`, a raised `cancel` stops V-HACD at
// its next report and yields no hulls. Hulls below the plan's minimum volume are dropped, the rest
// padded outward by the settings' padding and cut to the hull limit. Triangles with indices out of
// range are dropped first. Empty on failure. Any thread.
std::vector<ConvexHull> BuildVHACDHulls(const FlatMeshData& piece, const Settings& settings, BakeProgress* progress,
                                        const std::atomic<bool>* cancel, uint32_t passIndex, uint32_t passCount);

} // namespace Vorna::Decomposition
