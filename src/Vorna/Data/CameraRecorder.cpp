#include "Vorna/Data/CameraRecorder.h"

#include "Vorna/Core/Log.h"

namespace Vorna::Data {

void CameraRecorder::Init(RecordingSessionInfo&, const DataConfig& config)
{
	if (!config.Cameras.empty())
		VN_CORE_WARN_TAG("Data", "Camera recording is not available yet: the {} configured camera(s) record no video in this session.", config.Cameras.size());
}

} // namespace Vorna::Data
