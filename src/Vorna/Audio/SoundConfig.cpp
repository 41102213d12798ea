#include "Vorna/Audio/SoundConfig.h"

namespace Vorna {

SoundConfig::SoundConfig() : Spatialization(Ref<SpatializationConfig>::Create())
{
}

bool SoundConfig::TakeReloadedValues(const Asset& reloaded)
{
	if (reloaded.GetAssetType() != GetStaticType())
		return false;
	const auto& source = static_cast<const SoundConfig&>(reloaded);
	if (source.LoadedSource)
		DataSourceAsset = source.DataSourceAsset;
	bLooping = source.bLooping;
	VolumeMultiplier = source.VolumeMultiplier;
	PitchMultiplier = source.PitchMultiplier;
	MasterReverbSend = source.MasterReverbSend;
	LPFilterValue = source.LPFilterValue;
	HPFilterValue = source.HPFilterValue;
	if (source.LoadedSpatialization)
	{
		bSpatializationEnabled = source.bSpatializationEnabled;
		Spatialization->CopyValuesFrom(*source.Spatialization);
	}
	return true;
}

} // namespace Vorna
