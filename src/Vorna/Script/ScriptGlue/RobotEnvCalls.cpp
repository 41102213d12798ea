#include "Vorna/Script/ScriptGlue/RobotEnvCalls.h"

#include "Vorna/Script/ScriptGlue/StandIn.h"

namespace Vorna::InternalCalls {

void RobotEnv_Reset(uint64_t)
{
	ReportStandIn("RobotEnv_Reset");
}

void RobotEnv_ApplyControls(uint64_t)
{
	ReportStandIn("RobotEnv_ApplyControls");
}

} // namespace Vorna::InternalCalls
