#include "Vorna/Script/ScriptGlue/RobotControllerComponentCalls.h"

#include "Vorna/Script/ScriptGlue/StandIn.h"

namespace Vorna::InternalCalls {

uint32_t RobotControllerComponent_GetInputBool(uint64_t, uint32_t)
{
	ReportStandIn("RobotControllerComponent_GetInputBool");
	return {};
}

void RobotControllerComponent_SetInputBool(uint64_t, uint32_t, uint32_t)
{
	ReportStandIn("RobotControllerComponent_SetInputBool");
}

int32_t RobotControllerComponent_GetInputInt(uint64_t, uint32_t)
{
	ReportStandIn("RobotControllerComponent_GetInputInt");
	return {};
}

void RobotControllerComponent_SetInputInt(uint64_t, uint32_t, int32_t)
{
	ReportStandIn("RobotControllerComponent_SetInputInt");
}

float RobotControllerComponent_GetInputFloat(uint64_t, uint32_t)
{
	ReportStandIn("RobotControllerComponent_GetInputFloat");
	return {};
}

void RobotControllerComponent_SetInputFloat(uint64_t, uint32_t, float)
{
	ReportStandIn("RobotControllerComponent_SetInputFloat");
}

void RobotControllerComponent_GetInputVector3(uint64_t, uint32_t, glm::vec3*)
{
	ReportStandIn("RobotControllerComponent_GetInputVector3");
}

void RobotControllerComponent_SetInputVector3(uint64_t, uint32_t, const glm::vec3*)
{
	ReportStandIn("RobotControllerComponent_SetInputVector3");
}

void RobotControllerComponent_SetInputTrigger(uint64_t, uint32_t)
{
	ReportStandIn("RobotControllerComponent_SetInputTrigger");
}

void RobotControllerComponent_SetMotionGraphActive(uint64_t, uint32_t)
{
	ReportStandIn("RobotControllerComponent_SetMotionGraphActive");
}

uint32_t RobotControllerComponent_IsMotionGraphActive(uint64_t)
{
	ReportStandIn("RobotControllerComponent_IsMotionGraphActive");
	return {};
}

void RobotControllerComponent_SetPolicyActive(uint64_t, uint32_t)
{
	ReportStandIn("RobotControllerComponent_SetPolicyActive");
}

uint32_t RobotControllerComponent_IsPolicyActive(uint64_t)
{
	ReportStandIn("RobotControllerComponent_IsPolicyActive");
	return {};
}

void RobotControllerComponent_SetPolicyDrivenJoints(uint64_t, float)
{
	ReportStandIn("RobotControllerComponent_SetPolicyDrivenJoints");
}

void RobotControllerComponent_SetPolicyFloat(uint64_t, float)
{
	ReportStandIn("RobotControllerComponent_SetPolicyFloat");
}

void RobotControllerComponent_SetPolicyBool(uint64_t, uint32_t)
{
	ReportStandIn("RobotControllerComponent_SetPolicyBool");
}

float RobotControllerComponent_GetPolicyFloat(uint64_t)
{
	ReportStandIn("RobotControllerComponent_GetPolicyFloat");
	return {};
}

uint32_t RobotControllerComponent_GetPolicyBool(uint64_t)
{
	ReportStandIn("RobotControllerComponent_GetPolicyBool");
	return {};
}

void RobotControllerComponent_SetPolicyGains(uint64_t, float)
{
	ReportStandIn("RobotControllerComponent_SetPolicyGains");
}

void RobotControllerComponent_ClearPolicyGains(uint64_t)
{
	ReportStandIn("RobotControllerComponent_ClearPolicyGains");
}

Tessel::String RobotControllerComponent_GetPolicySlotsSummaryJSON(uint64_t)
{
	ReportStandIn("RobotControllerComponent_GetPolicySlotsSummaryJSON");
	return {};
}

void RobotControllerComponent_SetPolicyDescriptor(uint64_t, float)
{
	ReportStandIn("RobotControllerComponent_SetPolicyDescriptor");
}

void RobotControllerComponent_SetPolicyClampObservation(uint64_t, float)
{
	ReportStandIn("RobotControllerComponent_SetPolicyClampObservation");
}

void RobotControllerComponent_SetPolicyPriority(uint64_t, float)
{
	ReportStandIn("RobotControllerComponent_SetPolicyPriority");
}

float RobotControllerComponent_GetPolicyBasePose(uint64_t)
{
	ReportStandIn("RobotControllerComponent_GetPolicyBasePose");
	return {};
}

float RobotControllerComponent_GetPolicyLastAction(uint64_t)
{
	ReportStandIn("RobotControllerComponent_GetPolicyLastAction");
	return {};
}

int32_t RobotControllerComponent_GetPolicyLastActionSize(uint64_t)
{
	ReportStandIn("RobotControllerComponent_GetPolicyLastActionSize");
	return {};
}

void RobotControllerComponent_SetPolicyAction(uint64_t, float)
{
	ReportStandIn("RobotControllerComponent_SetPolicyAction");
}

void RobotControllerComponent_ClearPolicyAction(uint64_t)
{
	ReportStandIn("RobotControllerComponent_ClearPolicyAction");
}

} // namespace Vorna::InternalCalls
