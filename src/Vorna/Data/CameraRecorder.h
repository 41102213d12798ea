#pragma once

#include "Vorna/Core/StepContext.h"
#include "Vorna/Data/DataConfig.h"
#include "Vorna/Data/RecordingSessionInfo.h"
#include "Vorna/Data/VideoStreamInfo.h"

#include <cstdint>
#include <vector>

namespace Vorna {
class Scene;
}

namespace Vorna::Data {

// Drives one video writer per configured camera during a session. Video writers are not part of
// the engine yet: this recorder takes every call, records nothing and reports no streams, and its
// Init says so once per session. Main thread.
class CameraRecorder
{
public:
	explicit CameraRecorder(Scene* scene) : m_Scene(scene) {}

	// Warns that no video will be written for this session.
	void Init(RecordingSessionInfo& info, const DataConfig& config);
	void StartSession() {}
	void StopSession() {}
	void BeginEpisode(uint32_t) {}
	// The episode's videos: none.
	std::vector<VideoStreamInfo> EndEpisode(bool) { return {}; }
	void OnUpdate(const StepContext&) {}
	void Reset() {}

private:
	Scene* m_Scene; // not owned
};

} // namespace Vorna::Data
