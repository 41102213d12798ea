#pragma once

#include "Vorna/Core/UUID.h"
#include "Vorna/Scene/Entity.h"

#include <cstdint>
#include <string>
#include <vector>

// The recording configuration a scene carries in its settings and saves in its scene file. The
// recording controller (Observer) copies it when it arms a session; recorders and writers take
// copies of their own.
namespace Vorna::Data {

enum class PixelFormatMethod : uint32_t
{
	RGBA = 0,
	RGB24,
	YUV420p
};

enum class VideoCodecMethod : uint32_t
{
	H264 = 0,
	HEVC,
	AV1
};

enum class DataRecordMode : uint32_t
{
	RobotArm = 0,
	MujocoFull,
	Drone
};

enum class DataWriteMode : uint32_t
{
	Parquet = 0,
	CSV
};

enum class VideoWriteMode : uint32_t
{
	FfmpegPipeNVENC = 0,
	FFmpegGeneric,
	RawRGBA
};

// One recorded camera.
struct CameraConfig
{
	UUID EntityID;                // the camera entity; a new binding gets a fresh random id
	Vorna::Entity ResolvedEntity; // the entity once looked up; null until used
	std::string CameraName;
	uint32_t VideoWidth = 256;    // pixels
	uint32_t VideoHeight = 256;   // pixels
};

// A task an episode can be recorded for.
struct TaskDefinition
{
	int32_t Index = 0;
	std::string Description;
};

struct DataConfig
{
	uint32_t TotalEpisodes = 300;
	uint32_t FilesPerChunk = 40;
	uint32_t MaxDataFileSizeMB = 100;
	uint32_t MaxVideoFileSizeMB = 200;
	uint32_t EpisodesPerFile = 1;
	uint32_t MaxEpisodeDurationSeconds = 90;
	double DataHz = 30.0;          // hertz
	double VideoFramerate = 30.0;  // frames per second
	PixelFormatMethod PixelFormat = PixelFormatMethod::RGBA;
	VideoCodecMethod VideoCodec = VideoCodecMethod::H264;
	Data::DataRecordMode DataRecordMode = Data::DataRecordMode::RobotArm;
	Data::DataWriteMode DataWriteMode = Data::DataWriteMode::Parquet;
	VideoWriteMode VideoMethod = VideoWriteMode::FFmpegGeneric;
	bool EnableRecordVideo = true;
	bool EnableRecordData = true;
	bool EnableRecordMasks = false;
	bool EnableMaskJitter = true;
	bool EnableDiscardFailedEpisodes = false;
	std::string OutputDirectory; // empty: the project root
	std::vector<CameraConfig> Cameras;
	std::vector<TaskDefinition> RegisteredTasks;
};

} // namespace Vorna::Data
