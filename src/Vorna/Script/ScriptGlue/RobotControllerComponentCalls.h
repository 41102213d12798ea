#pragma once

#include "Vorna/Script/ScriptGlue/InteropTypes.h"

// The RobotControllerComponent internal calls of managed scripts: the live motion graph's inputs
// and switch, the policy slots as stored in the component, and the live policy runtime behind a
// slot. Bools cross as 32-bit values (non-zero is true). Array arguments are bounded by the count
// passed with them. Main thread.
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
void RobotControllerComponent_SetMotionGraphActive(uint64_t entityID, uint32_t active);
uint32_t RobotControllerComponent_IsMotionGraphActive(uint64_t entityID);
void RobotControllerComponent_SetPolicyActive(uint64_t entityID, uint32_t slotID, uint32_t active);
uint32_t RobotControllerComponent_IsPolicyActive(uint64_t entityID, uint32_t slotID);
void RobotControllerComponent_SetPolicyDrivenJoints(uint64_t entityID, uint32_t slotID, Tessel::String jointNames);
void RobotControllerComponent_SetPolicyFloat(uint64_t entityID, uint32_t slotID, uint32_t commandID, float value);
void RobotControllerComponent_SetPolicyBool(uint64_t entityID, uint32_t slotID, uint32_t commandID, uint32_t value);
float RobotControllerComponent_GetPolicyFloat(uint64_t entityID, uint32_t slotID, uint32_t commandID);
uint32_t RobotControllerComponent_GetPolicyBool(uint64_t entityID, uint32_t slotID, uint32_t commandID);
void RobotControllerComponent_SetPolicyGains(uint64_t entityID, uint32_t slotID, Tessel::String jointNames, const float* gainData, int32_t gainDataLen);
void RobotControllerComponent_ClearPolicyGains(uint64_t entityID, uint32_t slotID);
Tessel::String RobotControllerComponent_GetPolicySlotsSummaryJSON(uint64_t entityID);
void RobotControllerComponent_SetPolicyDescriptor(uint64_t entityID, uint32_t slotID, Tessel::String path);
void RobotControllerComponent_SetPolicyClampObservation(uint64_t entityID, uint32_t slotID, uint32_t clamp);
void RobotControllerComponent_SetPolicyPriority(uint64_t entityID, uint32_t slotID, int32_t priority);
uint32_t RobotControllerComponent_GetPolicyBasePose(uint64_t entityID, uint32_t slotID, float* outX, float* outY, float* outYaw, float* outXVn, float* outZVn, float* outYawVn);
int32_t RobotControllerComponent_GetPolicyLastAction(uint64_t entityID, uint32_t slotID, float* outValues, int32_t capacity);
int32_t RobotControllerComponent_GetPolicyLastActionSize(uint64_t entityID, uint32_t slotID);
int32_t RobotControllerComponent_SetPolicyAction(uint64_t entityID, uint32_t slotID, const float* action, int32_t length, uint32_t persistent);
void RobotControllerComponent_ClearPolicyAction(uint64_t entityID, uint32_t slotID);

} // namespace Vorna::InternalCalls
