#pragma once

#include <cstdint>

namespace Vorna::Data {

// Live statistics of a recording session, reset when a session is armed or disarmed. Durations are
// wall-clock seconds unless marked simulated; a speed is simulated seconds per wall-clock second,
// so 1.0 is real time.
struct ObserverStats
{
	uint32_t SuccessfulEpisodes = 0;
	float LastEpisodeSeconds = 0.0f;      // length of the last ended episode
	uint64_t LastEpisodeFrames = 0;       // data steps of the last successful episode that had any
	float AverageEpisodeSeconds = 0.0f;   // TotalEpisodeSeconds / (EpisodeIndex + 1) when an episode ends
	float TotalEpisodeSeconds = 0.0f;     // summed length of the ended episodes
	double EstimatedRemainingSeconds = 0.0;
	float RecentSpeed = 0.0f;             // smoothed over windows of at least one second
	float CurrentEpisodeSpeed = 0.0f;
	float LastEpisodeSpeed = 0.0f;
	float TotalSpeed = 0.0f;              // TotalSimulatedSeconds / TotalEpisodeSeconds
	float TotalSimulatedSeconds = 0.0f;   // simulated length of the ended episodes
	int64_t SpeedWindowStart = 0;         // steady-clock ns at which the speed window began; 0: none yet
	uint64_t SpeedWindowStartFrame = 0;   // FrameCount when the speed window began
	int64_t EpisodeStart = 0;             // steady-clock ns at which the open episode began
};

} // namespace Vorna::Data
