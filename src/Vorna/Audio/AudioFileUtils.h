#pragma once

#include "Vorna/Asset/AssetMetadata.h"

#include <cstdint>
#include <filesystem>
#include <optional>

namespace Vorna::AudioFileUtils {

// The format of an audio file as its decoder reports it.
struct AudioFileInfo
{
	double Duration = 0.0;     // seconds: PCM frames over the sampling rate
	uint32_t SamplingRate = 0; // samples per second
	uint16_t BitDepth = 0;     // bits per sample of the decoder's native output (32 for float)
	uint16_t NumChannels = 0;
	uint64_t FileSize = 0;     // bytes
};

// The information of a ".wav" or ".ogg" file (extension without regard to case), read through
// miniaudio's decoder without decoding the samples; empty for another extension and for a file
// the decoder cannot open. Any thread.
std::optional<AudioFileInfo> GetFileInfo(const std::filesystem::path& path);
// The same for an asset of the active project.
std::optional<AudioFileInfo> GetFileInfo(const AssetMetadata& metadata);

} // namespace Vorna::AudioFileUtils
