#pragma once

#include "Vorna/Asset/Asset.h"
#include "Vorna/Audio/AttenuationModel.h"
#include "Vorna/Serialization/TypeDescription.h"

#include <cstdint>

namespace Vorna {

// How the audio engine places one source in space: distance attenuation, gain limits, the sound
// cone, Doppler, air absorption and spread. An asset of its own (".vspatconfig") and a part of
// every sound configuration. The members are described (GetTypeDescription) in declaration order,
// which is also the order of the file's keys and of the pack record.
//
// Threads: a loaded configuration belongs to the main thread, which changes it (editing, taking
// in a reload); other threads read it only while the main thread does not.
class SpatializationConfig : public Asset
{
public:
	AttenuationModel AttenuationMod = AttenuationModel::Inverse;
	float MinGain = 0.0f;                       // gain floor, linear
	float MaxGain = 1.0f;                       // gain ceiling, linear
	float MinDistance = 1.0f;                   // metres; no attenuation closer than this
	float MaxDistance = 1000.0f;                // metres; no further attenuation beyond this
	float ConeInnerAngleInRadians = 6.28318501f; // radians; full gain inside (one float step below 2*pi)
	float ConeOuterAngleInRadians = 6.28318501f; // radians; ConeOuterGain outside
	float ConeOuterGain = 0.0f;                 // linear gain outside the outer cone
	float DopplerFactor = 1.0f;                 // 0 turns the Doppler effect off
	float Rolloff = 0.6f;                       // steepness of the attenuation curve
	bool AirAbsorptionEnabled = true;
	bool SpreadFromSourceSize = true;
	float SourceSize = 1.0f;                    // metres
	float Spread = 1.0f;                        // 0 (point) to 1 (all around)
	float Focus = 1.0f;

	static constexpr AssetType GetStaticType() { return AssetType::SpatializationConfig; }
	AssetType GetAssetType() const override { return GetStaticType(); }

	// The type's name "SpatializationConfig" and its 15 members.
	static const Type::Description& GetTypeDescription();

	// Copies every member from another configuration; the handle and flags stay.
	void CopyValuesFrom(const SpatializationConfig& other);

	// A reload read into `reloaded`: the members its file held replace these, the others stay.
	// Main thread.
	bool TakeReloadedValues(const Asset& reloaded) override;

	// Which members the load that made this object read from its file (bit i: member i of the
	// description). Set by the loader, read by TakeReloadedValues.
	uint64_t LoadedMembers = 0;
};

} // namespace Vorna
