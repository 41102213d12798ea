#include "Vorna/Script/ScriptGlue/RobotAgentCalls.h"

#include "Vorna/Script/ScriptGlue/StandIn.h"

namespace Vorna::InternalCalls {

void RobotAgent_InitializeBuffers(void*)
{
	ReportStandIn("RobotAgent_InitializeBuffers");
}

uint32_t RobotAgent_IsPolicyLoaded(void*)
{
	ReportStandIn("RobotAgent_IsPolicyLoaded");
	return {};
}

float RobotAgent_GetObservationBuffer(void*)
{
	ReportStandIn("RobotAgent_GetObservationBuffer");
	return {};
}

void RobotAgent_SetJointHandles(void*, float)
{
	ReportStandIn("RobotAgent_SetJointHandles");
}

bool CommandManager_SetupDataset(void*, Tessel::String)
{
	ReportStandIn("CommandManager_SetupDataset");
	return {};
}

void CommandManager_GetDatasetMotionPosW(void*, glm::vec3*)
{
	ReportStandIn("CommandManager_GetDatasetMotionPosW");
}

void CommandManager_GetDatasetMotionQuatW(void*, glm::quat*)
{
	ReportStandIn("CommandManager_GetDatasetMotionQuatW");
}

void CommandManager_GetDatasetMotionLinVelW(void*, glm::vec3*)
{
	ReportStandIn("CommandManager_GetDatasetMotionLinVelW");
}

void CommandManager_GetDatasetMotionAngVelW(void*, glm::vec3*)
{
	ReportStandIn("CommandManager_GetDatasetMotionAngVelW");
}

float CommandManager_GetDatasetMotionJointPos(void*)
{
	ReportStandIn("CommandManager_GetDatasetMotionJointPos");
	return {};
}

float CommandManager_GetDatasetMotionJointVel(void*)
{
	ReportStandIn("CommandManager_GetDatasetMotionJointVel");
	return {};
}

bool Policy_Load(Tessel::String, Tessel::String, int32_t, int32_t)
{
	ReportStandIn("Policy_Load");
	return {};
}

bool Policy_BatchInference(Tessel::String, const float*, int32_t, float*, int32_t)
{
	ReportStandIn("Policy_BatchInference");
	return {};
}

} // namespace Vorna::InternalCalls
