#include "Vorna/Script/ScriptGlue/TaskComponentCalls.h"

#include "Vorna/Script/ScriptGlue/StandIn.h"

namespace Vorna::InternalCalls {

bool TaskComponent_GetIsActive(uint64_t)
{
	ReportStandIn("TaskComponent_GetIsActive");
	return {};
}

void TaskComponent_SetIsActive(uint64_t, bool)
{
	ReportStandIn("TaskComponent_SetIsActive");
}

int32_t TaskComponent_GetPendingTaskCount(uint64_t)
{
	ReportStandIn("TaskComponent_GetPendingTaskCount");
	return {};
}

void TaskComponent_SetPendingTaskCount(uint64_t, int32_t)
{
	ReportStandIn("TaskComponent_SetPendingTaskCount");
}

void TaskComponent_ClearTasks(uint64_t)
{
	ReportStandIn("TaskComponent_ClearTasks");
}

void TaskComponent_AddTask(uint64_t, Tessel::String)
{
	ReportStandIn("TaskComponent_AddTask");
}

void TaskComponent_AddSubroutine(uint64_t, Tessel::String)
{
	ReportStandIn("TaskComponent_AddSubroutine");
}

} // namespace Vorna::InternalCalls
