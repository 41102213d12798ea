#include "Vorna/Script/ScriptGlue/AudioParametersCalls.h"

#include "Vorna/Script/ScriptGlue/StandIn.h"

namespace Vorna::InternalCalls {

void Audio_SetParameterFloat(float)
{
	ReportStandIn("Audio_SetParameterFloat");
}

void Audio_SetParameterInt(int32_t)
{
	ReportStandIn("Audio_SetParameterInt");
}

void Audio_SetParameterBool(uint32_t)
{
	ReportStandIn("Audio_SetParameterBool");
}

void Audio_SetParameterFloatForAC(float)
{
	ReportStandIn("Audio_SetParameterFloatForAC");
}

void Audio_SetParameterIntForAC(int32_t)
{
	ReportStandIn("Audio_SetParameterIntForAC");
}

void Audio_SetParameterBoolForAC(uint32_t)
{
	ReportStandIn("Audio_SetParameterBoolForAC");
}

void Audio_SetParameterFloatForEvent(float)
{
	ReportStandIn("Audio_SetParameterFloatForEvent");
}

void Audio_SetParameterIntForEvent(int32_t)
{
	ReportStandIn("Audio_SetParameterIntForEvent");
}

void Audio_SetParameterBoolForEvent(uint32_t)
{
	ReportStandIn("Audio_SetParameterBoolForEvent");
}

void Audio_PreloadEventSources()
{
	ReportStandIn("Audio_PreloadEventSources");
}

void Audio_UnloadEventSources()
{
	ReportStandIn("Audio_UnloadEventSources");
}

void Audio_SetLowPassFilterValue(float)
{
	ReportStandIn("Audio_SetLowPassFilterValue");
}

void Audio_SetHighPassFilterValue(float)
{
	ReportStandIn("Audio_SetHighPassFilterValue");
}

void Audio_SetLowPassFilterValue_Event(float)
{
	ReportStandIn("Audio_SetLowPassFilterValue_Event");
}

void Audio_SetHighPassFilterValue_Event(float)
{
	ReportStandIn("Audio_SetHighPassFilterValue_Event");
}

void Audio_SetLowPassFilterValue_AC(float)
{
	ReportStandIn("Audio_SetLowPassFilterValue_AC");
}

void Audio_SetHighPassFilterValue_AC(float)
{
	ReportStandIn("Audio_SetHighPassFilterValue_AC");
}

} // namespace Vorna::InternalCalls
