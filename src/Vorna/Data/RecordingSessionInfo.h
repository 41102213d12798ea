#pragma once

#include "Vorna/Data/DataConfig.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace Vorna {
class Scene;
}

namespace Vorna::Data {

// Where a scene's recording controller stands.
enum class DataState : uint8_t
{
	Idle = 0,      // no session
	Armed = 1,     // a session is prepared; nothing is recorded yet
	Recording = 2, // steps of an open episode are recorded
	Complete = 3   // the target episode count was reached
};

// The state as the editor shows it.
const char* DataStateDisplayName(DataState state);

// Naming and feature lists of one recording session.
struct SessionMeta
{
	std::string SessionName;           // "session_%Y-%m-%d_%H-%M-%S" of arming, "_1", "_2" ... when that folder is taken
	std::filesystem::path SessionPath; // absolute: the session's dataset folder
	std::vector<std::string> ObservationNames;   // one readable label per observation value of a row
	std::vector<std::string> ObservationIdNames; // one source name per observation value ("pindo_names")
	std::vector<std::string> ActionNames;        // one name per action value of a row
	std::vector<TaskDefinition> Tasks;           // the task registry as it stood at arming
	std::string RobotType; // the recorded robot's model name for the dataset description (RobotArm mode); empty: "unknown"
};

// The live record of a controller's one session. Recorders read it through a pointer at every
// step; writers copy it when they are initialised.
struct RecordingSessionInfo
{
	DataState State = DataState::Idle;
	uint64_t EpisodeIndex = 0;        // the open episode, or the next one when none is open
	int64_t TaskIndex = 0;            // stamped on every row; kept across sessions
	uint64_t FrameCount = 0;          // data steps recorded in the open episode (the next row's frame index)
	uint64_t CameraFrameCount = 0;    // camera steps handled in the open episode
	bool EpisodeOpen = false;
	uint64_t MaxFramesPerEpisode = 4500; // data steps after which an episode ends as failed; 0: no limit
	uint64_t DataElapsedNs = 0;       // simulated nanoseconds of the open episode's data steps before this one
	uint64_t CameraElapsedNs = 0;     // the same for camera steps
	SessionMeta Meta;
	uint64_t EstimatedEntityCount = 1; // rows per data step as the recorder expects them (at least 1)
	Vorna::Scene* Scene = nullptr;     // the recorded scene; not owned
};

} // namespace Vorna::Data
