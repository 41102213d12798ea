#include "Vorna/Script/ScriptGlue/PerformanceTimersCalls.h"

#include "Vorna/Script/ScriptGlue/StandIn.h"

namespace Vorna::InternalCalls {

float PerformanceTimers_GetFrameTime()
{
	ReportStandIn("PerformanceTimers_GetFrameTime");
	return {};
}

float PerformanceTimers_GetGPUTime()
{
	ReportStandIn("PerformanceTimers_GetGPUTime");
	return {};
}

float PerformanceTimers_GetMainThreadWorkTime()
{
	ReportStandIn("PerformanceTimers_GetMainThreadWorkTime");
	return {};
}

float PerformanceTimers_GetMainThreadWaitTime()
{
	ReportStandIn("PerformanceTimers_GetMainThreadWaitTime");
	return {};
}

float PerformanceTimers_GetRenderThreadWorkTime()
{
	ReportStandIn("PerformanceTimers_GetRenderThreadWorkTime");
	return {};
}

float PerformanceTimers_GetRenderThreadWaitTime()
{
	ReportStandIn("PerformanceTimers_GetRenderThreadWaitTime");
	return {};
}

uint32_t PerformanceTimers_GetFramesPerSecond()
{
	ReportStandIn("PerformanceTimers_GetFramesPerSecond");
	return {};
}

uint32_t PerformanceTimers_GetEntityCount()
{
	ReportStandIn("PerformanceTimers_GetEntityCount");
	return {};
}

uint32_t PerformanceTimers_GetScriptEntityCount()
{
	ReportStandIn("PerformanceTimers_GetScriptEntityCount");
	return {};
}

} // namespace Vorna::InternalCalls
