#include "Vorna/Script/ScriptGlue/ObserverCalls.h"

#include "Vorna/Script/ScriptGlue/StandIn.h"

namespace Vorna::InternalCalls {

void Observer_SetCurrentTaskIndex(int32_t)
{
	ReportStandIn("Observer_SetCurrentTaskIndex");
}

void Observer_RegisterTask(int32_t, Tessel::String)
{
	ReportStandIn("Observer_RegisterTask");
}

void Observer_EndCurrentEpisode(uint32_t)
{
	ReportStandIn("Observer_EndCurrentEpisode");
}

void Observer_BeginEpisode()
{
	ReportStandIn("Observer_BeginEpisode");
}

void Observer_EndCurrentEpisodeBeginNext(uint32_t)
{
	ReportStandIn("Observer_EndCurrentEpisodeBeginNext");
}

void Observer_StartRecording()
{
	ReportStandIn("Observer_StartRecording");
}

void Observer_StopRecording()
{
	ReportStandIn("Observer_StopRecording");
}

} // namespace Vorna::InternalCalls
