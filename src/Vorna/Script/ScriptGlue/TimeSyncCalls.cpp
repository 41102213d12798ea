#include "Vorna/Script/ScriptGlue/TimeSyncCalls.h"

#include "Vorna/Script/ScriptGlue/StandIn.h"

namespace Vorna::InternalCalls {

bool TimeSync_IsAtSyncPoint()
{
	ReportStandIn("TimeSync_IsAtSyncPoint");
	return {};
}

int32_t TimeSync_CurrentSyncIndex()
{
	ReportStandIn("TimeSync_CurrentSyncIndex");
	return {};
}

float TimeSync_GetSyncHz()
{
	ReportStandIn("TimeSync_GetSyncHz");
	return {};
}

} // namespace Vorna::InternalCalls
