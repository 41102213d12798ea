#include "Vorna/Script/ScriptGlue/AudioCalls.h"

#include "Vorna/Script/ScriptGlue/StandIn.h"

namespace Vorna::InternalCalls {

void Audio_PostEvent()
{
	ReportStandIn("Audio_PostEvent");
}

void Audio_PostEventFromAC()
{
	ReportStandIn("Audio_PostEventFromAC");
}

void Audio_PostEventAtLocation()
{
	ReportStandIn("Audio_PostEventAtLocation");
}

void Audio_StopEventID()
{
	ReportStandIn("Audio_StopEventID");
}

void Audio_PauseEventID()
{
	ReportStandIn("Audio_PauseEventID");
}

void Audio_ResumeEventID()
{
	ReportStandIn("Audio_ResumeEventID");
}

void Audio_CreateAudioEntity()
{
	ReportStandIn("Audio_CreateAudioEntity");
}

} // namespace Vorna::InternalCalls
