#include "Vorna/Script/ScriptGlue/AudioComponentCalls.h"

#include "Vorna/Script/ScriptGlue/StandIn.h"

namespace Vorna::InternalCalls {

bool AudioComponent_IsPlaying(uint64_t)
{
	ReportStandIn("AudioComponent_IsPlaying");
	return {};
}

bool AudioComponent_Play(uint64_t, float)
{
	ReportStandIn("AudioComponent_Play");
	return {};
}

bool AudioComponent_Stop(uint64_t)
{
	ReportStandIn("AudioComponent_Stop");
	return {};
}

bool AudioComponent_Pause(uint64_t)
{
	ReportStandIn("AudioComponent_Pause");
	return {};
}

bool AudioComponent_Resume(uint64_t)
{
	ReportStandIn("AudioComponent_Resume");
	return {};
}

float AudioComponent_GetVolumeMult(uint64_t)
{
	ReportStandIn("AudioComponent_GetVolumeMult");
	return {};
}

void AudioComponent_SetVolumeMult(uint64_t, float)
{
	ReportStandIn("AudioComponent_SetVolumeMult");
}

float AudioComponent_GetPitchMult(uint64_t)
{
	ReportStandIn("AudioComponent_GetPitchMult");
	return {};
}

void AudioComponent_SetPitchMult(uint64_t, float)
{
	ReportStandIn("AudioComponent_SetPitchMult");
}

void AudioComponent_SetEvent(uint64_t, uint32_t)
{
	ReportStandIn("AudioComponent_SetEvent");
}

} // namespace Vorna::InternalCalls
