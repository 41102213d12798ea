#pragma once

#include "Vorna/Script/ScriptGlue/InteropTypes.h"

// The RobotControllerComponent internal calls of managed scripts. Main thread unless a call says otherwise.
// These bodies are stand-ins until the family is built: each answers the default a missing
// object gives and reports once that the call is not available yet.
namespace Vorna::InternalCalls {

uint32_t RobotControllerComponent_GetInputBool(uint64_t entityID, uint32_t inputID);
void RobotControllerComponent_SetInputBool(uint64_t entityID, uint32_t inputID, uint32_t value);
int32_t RobotControllerComponent_GetInputInt(uint64_t entityID, uint32_t inputID);
void RobotControllerComponent_SetInputInt(uint64_t entityID, uint32_t inputID, int32_t value);
float RobotControllerComponent_GetInputFloat(uint64_t entityID, uint32_t inputID);
void RobotControllerComponent_SetInputFloat(uint64_t entityID, uint32_t inputID, float value);
void RobotControllerComponent_GetInputVector3(uint64_t entityID, uint32_t inputID, glm::vec3* outValue);
void RobotControllerComponent_SetInputVector3(uint64_t entityID, uint32_t inputID, const glm::vec3* value);
void RobotControllerComponent_SetInputTrigger(uint64_t entityID, uint32_t inputID);
void RobotControllerComponent_SetMotionGraphActive(uint64_t entityID, uint32_t value);
uint32_t RobotControllerComponent_IsMotionGraphActive(uint64_t entityID);
void RobotControllerComponent_SetPolicyActive(uint64_t entityID, uint32_t value);
uint32_t RobotControllerComponent_IsPolicyActive(uint64_t entityID);
void RobotControllerComponent_SetPolicyDrivenJoints(uint64_t entityID, float value);
void RobotControllerComponent_SetPolicyFloat(uint64_t entityID, float value);
void RobotControllerComponent_SetPolicyBool(uint64_t entityID, uint32_t value);
float RobotControllerComponent_GetPolicyFloat(uint64_t entityID);
uint32_t RobotControllerComponent_GetPolicyBool(uint64_t entityID);
void RobotControllerComponent_SetPolicyGains(uint64_t entityID, float value);
void RobotControllerComponent_ClearPolicyGains(uint64_t entityID);
Tessel::String RobotControllerComponent_GetPolicySlotsSummaryJSON(uint64_t entityID);
void RobotControllerComponent_SetPolicyDescriptor(uint64_t entityID, float value);
void RobotControllerComponent_SetPolicyClampObservation(uint64_t entityID, float value);
void RobotControllerComponent_SetPolicyPriority(uint64_t entityID, float value);
float RobotControllerComponent_GetPolicyBasePose(uint64_t entityID);
float RobotControllerComponent_GetPolicyLastAction(uint64_t entityID);
int32_t RobotControllerComponent_GetPolicyLastActionSize(uint64_t entityID);
void RobotControllerComponent_SetPolicyAction(uint64_t entityID, float value);
void RobotControllerComponent_ClearPolicyAction(uint64_t entityID);

} // namespace Vorna::InternalCalls
