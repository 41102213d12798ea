#pragma once

#include "Vorna/Core/TimeManager.h"

#include <vector>

namespace Vorna {

// A scene's simulation settings, as far as its time manager and sync points use them. The other
// settings of the scene file come with the scene.
struct SceneSettings
{
	// Binding of the sync-point system (scene file key "UpdateSyncPointSystemSettings"). 10 per
	// second is the greatest common divisor of a 30 per second recorder and a 50 per second policy,
	// so both step at every sync point; -200 puts the tick ahead of the step's other functions.
	struct SyncPointSettings
	{
		bool Enabled = true;
		TimeManager::RunnerConfig Runner{ "SyncPoint", 10.0, 0, false };
		TimeManager::PhaseID Phase = TimeManager::PhaseID::Acquisition;
		int32_t Priority = -200;
	};

	// Runners that replace the time manager's when play starts; empty keeps the scene's own.
	std::vector<TimeManager::RunnerConfig> Runners;
	SyncPointSettings UpdateSyncPointSystemSettings;
};

} // namespace Vorna
