#include "Vorna/Script/ScriptGlue/RobotManagerCalls.h"

#include "Vorna/Script/ScriptGlue/StandIn.h"

namespace Vorna::InternalCalls {

void* RobotManager_Create(int32_t)
{
	ReportStandIn("RobotManager_Create");
	return nullptr;
}

void RobotManager_Setup(void*)
{
	ReportStandIn("RobotManager_Setup");
}

void RobotManager_Destroy(void*)
{
	ReportStandIn("RobotManager_Destroy");
}

} // namespace Vorna::InternalCalls
