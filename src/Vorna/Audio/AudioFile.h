#pragma once

#include "Vorna/Asset/Asset.h"

#include <cstdint>

namespace Vorna {

// What the editor knows of an audio file (".wav", ".ogg") without decoding its samples: the
// values its audio file viewer shows. Every member 0 when the file could not be read.
class AudioFile : public Asset
{
public:
	double Duration = 0.0;     // seconds
	uint32_t SamplingRate = 0; // samples per second
	uint16_t BitDepth = 0;     // bits per sample
	uint16_t NumChannels = 0;
	uint64_t FileSize = 0;     // bytes

	AudioFile() = default;
	AudioFile(double duration, uint32_t samplingRate, uint16_t bitDepth, uint16_t numChannels, uint64_t fileSize)
		: Duration(duration), SamplingRate(samplingRate), BitDepth(bitDepth), NumChannels(numChannels), FileSize(fileSize)
	{
	}

	static constexpr AssetType GetStaticType() { return AssetType::Audio; }
	AssetType GetAssetType() const override { return GetStaticType(); }
};

} // namespace Vorna
