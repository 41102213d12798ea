#pragma once

#include "Vorna/Core/StepContext.h"
#include "Vorna/Data/CameraRecorder.h"
#include "Vorna/Data/DataConfig.h"
#include "Vorna/Data/ObserverStats.h"
#include "Vorna/Data/RecordingSessionInfo.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Vorna {

class Scene;

namespace Data {

class DataRecorder;

// A scene's recording controller. It arms a session from the scene's recording configuration,
// starts and stops it, opens and closes episodes, keeps the task registry, counts steps, enforces
// the episode length and the target episode count, keeps live statistics, and hands every data
// step to the data recorder and every camera step to the camera recorder. The `C` entries are the
// ones scripts call. Made and destroyed with its scene. Main thread: every entry, the step
// phases, panels and scripts included.
class Observer
{
public:
	// Bound to the scene, which outlives it.
	explicit Observer(Scene* scene);
	// Stops a running session first.
	~Observer();

	Observer(const Observer&) = delete;
	Observer& operator=(const Observer&) = delete;

	// --- Sessions ---------------------------------------------------------------------------------

	// Arms a session from the scene's configuration when idle or complete: the recording rates
	// follow the runners the recorder phases run on, a new session folder is named, the recorders
	// are initialised. Refused, with the reason logged and nothing changed, when the data phase is
	// off or the session could not record (an unusable mode, camera name or scene).
	void InitSession();
	// Starts recording, arming first when idle: opens episode EpisodeIndex, starts the recorders and
	// runs the recording-started callback. A writer that cannot start disarms the session.
	void StartSession();
	// Ends the open episode as failed, stops the recorders (which finish writing) and returns to
	// idle; only logs unless recording.
	void StopSession();
	// Returns an armed session to idle; stops a recording one; only warns otherwise.
	void DisarmSession();

	// --- Episodes ---------------------------------------------------------------------------------

	// Opens an episode, whatever the state.
	void BeginEpisode();
	// Closes the open episode; advances the episode index on success, or on failure unless failed
	// episodes are discarded; completes the session at the target count.
	void EndCurrentEpisode(bool success);
	// Unless armed, closes the episode with `success` (and stops there when no longer recording);
	// then opens the next one.
	void StartNextEpisode(bool success);

	// --- Script entries ---------------------------------------------------------------------------
	// Each logs "C# Call - ..." and then does what its name says; a call the state does not allow
	// (an episode call outside Recording, a second open episode) only logs why it was ignored.

	void CStartRecording();
	void CStopRecording();
	void CBeginEpisode();
	void CEndCurrentEpisode(bool success);
	void CEndCurrentEpisodeBeginNext(bool success);
	void CSetCurrentTaskIndex(int32_t index);
	void CRegisterTask(int32_t index, const std::string& name);

	// --- Tasks and configuration ------------------------------------------------------------------

	// Adds the task, or replaces the description of the one with that index; keeps the registry
	// sorted by index and copies it into the scene's configuration.
	void RegisterTask(int32_t index, const std::string& description);
	// Removes the tasks with that index; nothing when there is none.
	void UnregisterTask(int32_t index);
	const std::vector<TaskDefinition>& GetTaskRegistry() const { return m_Config.RegisteredTasks; }
	// Copies the task registry into the scene's configuration.
	void SyncConfigToScene();
	// Sets the scene's configuration and takes a copy; a running session keeps its own.
	void SetConfig(const DataConfig& config);
	DataConfig GetConfig() const { return m_Config; }

	// --- Steps and state --------------------------------------------------------------------------

	// A data step: recorded while an episode of a recording session is open.
	void OnUpdateData(StepContext ctx);
	// A camera step: handed to the camera recorder while an episode records video.
	void OnUpdateCameraData(StepContext ctx);

	void SetOnRecordingStartedCallback(std::function<void()> callback) { m_OnRecordingStarted = std::move(callback); }

	DataState GetState() const { return m_Info.State; }
	const RecordingSessionInfo& GetInfo() const { return m_Info; }
	const ObserverStats& GetStats() const { return m_Stats; }
	Scene* GetScene() const { return m_Scene; }

private:
	// Whether a script's call that ends the open episode may run now; logs why not.
	bool AcceptsEpisodeEndCall(std::string_view call) const;
	// Arming's checks on the configuration it is about to use; each failure is logged.
	bool CanRecord(const DataConfig& config) const;
	// The rates of the runners the recorder phases are bound to, with a warning where the stored
	// rate differs.
	void TakeRatesFromRunners(DataConfig& config) const;
	// Names the session and its folder: never one that exists.
	bool NameSession();
	void OpenEpisode();
	// Resets the recorders, the session record and the statistics; the state becomes idle.
	void ResetToIdle();
	void UpdateSpeedStatistics();

	Scene* m_Scene; // the owning scene
	DataConfig m_Config;
	ObserverStats m_Stats;
	RecordingSessionInfo m_Info;
	std::unique_ptr<DataRecorder> m_DataRecorder; // a plain recorder until the first arming
	CameraRecorder m_CameraRecorder;
	std::function<void()> m_OnRecordingStarted;
};

} // namespace Data

} // namespace Vorna
