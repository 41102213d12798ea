#pragma once

#include "Vorna/Core/Buffer.h"
#include "Vorna/Core/StepContext.h"
#include "Vorna/Data/DataConfig.h"
#include "Vorna/Data/RecordingSessionInfo.h"
#include "Vorna/Data/VideoStreamInfo.h"

#include <cstdint>
#include <string>
#include <variant>

namespace Vorna::Data {

// Takes the frames of one recorded camera from the camera recorder. Calls come from the main
// thread; implementations that work on threads of their own guard their queues themselves.
class VideoWriter
{
public:
	// One frame on its way to the writer's thread.
	struct FramePayload
	{
		uint32_t Width = 0;  // pixels
		uint32_t Height = 0; // pixels
		Buffer Pixels;       // Width x Height x 4 bytes of RGBA, row after row; from the writer's pool
		uint32_t FrameIndex = 0;
	};

	// One job for the writer's thread.
	struct VideoJob
	{
		enum Kind : int32_t
		{
			OpenFile = 0,  // Payload: the new file's path
			Frame = 1,     // Payload: a FramePayload
			CloseFile = 3, // close the current output file
			Stop = 4       // close the current output and end the thread
		};

		int32_t Type = OpenFile;
		std::variant<std::monostate, std::string, FramePayload> Payload;
	};

	virtual ~VideoWriter() = default;

	// Once per session; `cameraIndex` is the camera's place in the configuration's camera list.
	// False (logged) when the writer cannot record this camera; the session must not start then.
	virtual bool Init(const RecordingSessionInfo& info, const DataConfig& config, uint64_t cameraIndex) = 0;
	virtual void StartSession() = 0;
	virtual void StopSession() = 0;
	virtual void BeginEpisode(uint32_t episodeIndex) = 0;
	virtual void EndEpisode(bool success) = 0;
	// `frameIndex`: the episode's camera step count, 0 for its first camera step.
	virtual void WriteFrame(StepContext ctx, uint32_t frameIndex) = 0;
	// A per-frame hook called on the writer's thread before a frame is written.
	virtual void WriteStats(VideoJob& job) = 0;
	// True while the writer cannot take another frame.
	virtual bool IsBacklogged() const = 0;
	// The video of the episode ended last; valid after EndEpisode.
	virtual VideoStreamInfo GetLastEpisodeInfo() const = 0;

protected:
	RecordingSessionInfo m_Info; // copied by Init
	DataConfig m_Config;         // copied by Init
};

} // namespace Vorna::Data
