#pragma once

#include <cstdint>
#include <string>

namespace Vorna::Data {

// Where one camera's video of one ended episode lies.
struct VideoStreamInfo
{
	std::string Name;           // the camera's stream name (CameraName)
	uint32_t Chunk = 0;         // chunk folder of the video file
	uint32_t File = 0;          // file number within the chunk
	double FromTimestamp = 0.0; // seconds into the file where the episode begins
	double ToTimestamp = 0.0;   // seconds into the file where it ends
	bool Failed = false;        // the encoder failed: the file is missing or damaged
};

} // namespace Vorna::Data
