#include "Vorna/Script/ScriptGlue/AudioComponentCalls.h"

#include "Vorna/Script/ScriptGlue/StandIn.h"

namespace Vorna::InternalCalls {

uint32_t AudioComponent_IsPlaying(uint64_t)
{
	ReportStandIn("AudioComponent_IsPlaying");
	return {};
}

void AudioComponent_Play(uint64_t)
{
	ReportStandIn("AudioComponent_Play");
}

void AudioComponent_Stop(uint64_t)
{
	ReportStandIn("AudioComponent_Stop");
}

void AudioComponent_Pause(uint64_t)
{
	ReportStandIn("AudioComponent_Pause");
}

void AudioComponent_Resume(uint64_t)
{
	ReportStandIn("AudioComponent_Resume");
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

void AudioComponent_SetEvent(uint64_t, float)
{
	ReportStandIn("AudioComponent_SetEvent");
}

} // namespace Vorna::InternalCalls
