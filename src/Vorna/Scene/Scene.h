#pragma once

#include "Vorna/Core/SyncPointSystem.h"
#include "Vorna/Core/TimeManager.h"
#include "Vorna/Core/Timestep.h"
#include "Vorna/Scene/SceneSettings.h"

namespace Vorna {

// A scene as far as its simulation clock goes: its time manager, settings and sync-point system.
// Entities, components and the rest of play come with the scene subsystem. Main thread.
class Scene
{
public:
	// A scene with the runners "Robot" (50 Hz, slot 0) and "Capture" (30 Hz, slot 1).
	Scene();

	Scene(const Scene&) = delete;
	Scene& operator=(const Scene&) = delete;

	// Creates the scene's standard runners, "Robot" then "Capture".
	void InitTimeRunners();
	// Prepares play: forgets earlier sync points and binds the play callbacks.
	void OnRuntimeStart();
	// Registers what runs during play: the runner table of the settings (when not empty) and the
	// sync-point system on its runner (logged under "Sync"; an error when no runner slot is left).
	void BindOnRuntimeStartCallbacks();
	// Play-mode frame: hands the frame to the time manager.
	void OnUpdateRuntime(Timestep timestep);
	// The sync-point system's step function.
	void UpdateSyncPointSystem(const StepContext& context);

	TimeManager& GetTimeManager() { return m_TimeManager; }
	const TimeManager& GetTimeManager() const { return m_TimeManager; }
	SceneSettings& GetSettings() { return m_Settings; }
	const SceneSettings& GetSettings() const { return m_Settings; }
	SyncPointSystem& GetSyncPointSystem() { return m_SyncPointSystem; }

private:
	SceneSettings m_Settings;
	TimeManager m_TimeManager;
	SyncPointSystem m_SyncPointSystem;
};

} // namespace Vorna
