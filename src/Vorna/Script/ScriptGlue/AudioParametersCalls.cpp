#include "Vorna/Script/ScriptGlue/AudioParametersCalls.h"

#include "Vorna/Script/ScriptGlue/StandIn.h"

namespace Vorna::InternalCalls {

void Audio_SetParameterFloat(uint32_t, uint64_t, float)
{
	ReportStandIn("Audio_SetParameterFloat");
}

void Audio_SetParameterInt(uint32_t, uint64_t, int32_t)
{
	ReportStandIn("Audio_SetParameterInt");
}

void Audio_SetParameterBool(uint32_t, uint64_t, uint32_t)
{
	ReportStandIn("Audio_SetParameterBool");
}

void Audio_SetParameterFloatForAC(uint32_t, uint64_t, float)
{
	ReportStandIn("Audio_SetParameterFloatForAC");
}

void Audio_SetParameterIntForAC(uint32_t, uint64_t, int32_t)
{
	ReportStandIn("Audio_SetParameterIntForAC");
}

void Audio_SetParameterBoolForAC(uint32_t, uint64_t, uint32_t)
{
	ReportStandIn("Audio_SetParameterBoolForAC");
}

void Audio_SetParameterFloatForEvent(uint32_t, uint32_t, float)
{
	ReportStandIn("Audio_SetParameterFloatForEvent");
}

void Audio_SetParameterIntForEvent(uint32_t, uint32_t, int32_t)
{
	ReportStandIn("Audio_SetParameterIntForEvent");
}

void Audio_SetParameterBoolForEvent(uint32_t, uint32_t, uint32_t)
{
	ReportStandIn("Audio_SetParameterBoolForEvent");
}

void Audio_PreloadEventSources(uint32_t)
{
	ReportStandIn("Audio_PreloadEventSources");
}

void Audio_UnloadEventSources(uint32_t)
{
	ReportStandIn("Audio_UnloadEventSources");
}

void Audio_SetLowPassFilterValue(uint64_t, float)
{
	ReportStandIn("Audio_SetLowPassFilterValue");
}

void Audio_SetHighPassFilterValue(uint64_t, float)
{
	ReportStandIn("Audio_SetHighPassFilterValue");
}

void Audio_SetLowPassFilterValue_Event(uint32_t, float)
{
	ReportStandIn("Audio_SetLowPassFilterValue_Event");
}

void Audio_SetHighPassFilterValue_Event(uint32_t, float)
{
	ReportStandIn("Audio_SetHighPassFilterValue_Event");
}

void Audio_SetLowPassFilterValue_AC(uint64_t, float)
{
	ReportStandIn("Audio_SetLowPassFilterValue_AC");
}

void Audio_SetHighPassFilterValue_AC(uint64_t, float)
{
	ReportStandIn("Audio_SetHighPassFilterValue_AC");
}

} // namespace Vorna::InternalCalls
