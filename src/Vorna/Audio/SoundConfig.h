#pragma once

#include "Vorna/Asset/Asset.h"
#include "Vorna/Audio/SpatializationConfig.h"

namespace Vorna {

// How one sound source plays: the audio asset it plays, looping, gain and pitch, the reverb send,
// the filters and its own spatialization settings. Stored as a ".vsoundc" file.
//
// Threads: as SpatializationConfig.
class SoundConfig : public Asset
{
public:
	SoundConfig();

	AssetHandle DataSourceAsset = 0;  // the audio asset played; 0 for none
	bool bLooping = false;
	float VolumeMultiplier = 1.0f;    // linear
	float PitchMultiplier = 1.0f;     // 1 = original pitch
	bool bSpatializationEnabled = false;
	Ref<SpatializationConfig> Spatialization; // never null
	float MasterReverbSend = 0.0f;    // linear, 0 to 1
	float LPFilterValue = 1.0f;       // low-pass filter cut-off value
	float HPFilterValue = 0.0f;       // high-pass filter cut-off value

	static constexpr AssetType GetStaticType() { return AssetType::SoundConfig; }
	AssetType GetAssetType() const override { return GetStaticType(); }

	// A reload read into `reloaded`: the values its file gave replace these; the source stays
	// when the file's was refused, and the spatialization and its switch stay when the file had
	// none. Main thread.
	bool TakeReloadedValues(const Asset& reloaded) override;

	// What the load that made this object read from its file. Set by the loader, read by
	// TakeReloadedValues.
	bool LoadedSource = false;
	bool LoadedSpatialization = false;
};

} // namespace Vorna
