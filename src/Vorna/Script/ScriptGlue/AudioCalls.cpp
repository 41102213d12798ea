#include "Vorna/Script/ScriptGlue/AudioCalls.h"

#include "Vorna/Script/ScriptGlue/StandIn.h"

namespace Vorna::InternalCalls {

uint32_t Audio_PostEvent(uint32_t, uint64_t)
{
	ReportStandIn("Audio_PostEvent");
	return {};
}

uint32_t Audio_PostEventFromAC(uint32_t, uint64_t)
{
	ReportStandIn("Audio_PostEventFromAC");
	return {};
}

uint32_t Audio_PostEventAtLocation(uint32_t, const Transform*)
{
	ReportStandIn("Audio_PostEventAtLocation");
	return {};
}

bool Audio_StopEventID(uint32_t)
{
	ReportStandIn("Audio_StopEventID");
	return {};
}

bool Audio_PauseEventID(uint32_t)
{
	ReportStandIn("Audio_PauseEventID");
	return {};
}

bool Audio_ResumeEventID(uint32_t)
{
	ReportStandIn("Audio_ResumeEventID");
	return {};
}

uint64_t Audio_CreateAudioEntity(uint32_t, const Transform*, float, float)
{
	ReportStandIn("Audio_CreateAudioEntity");
	return {};
}

} // namespace Vorna::InternalCalls
