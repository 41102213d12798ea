#pragma once

#include "Vorna/Script/ScriptGlue/InteropTypes.h"

// The RobotAgent internal calls of managed scripts. Main thread unless a call says otherwise.
// These bodies are stand-ins until the family is built: each answers the default a missing
// object gives and reports once that the call is not available yet.
namespace Vorna::InternalCalls {

void RobotAgent_InitializeBuffers(void* instance);
uint32_t RobotAgent_IsPolicyLoaded(void* instance);
float RobotAgent_GetObservationBuffer(void* instance);
void RobotAgent_SetJointHandles(void* instance, float value);
bool CommandManager_SetupDataset(void* instance, Tessel::String path);
void CommandManager_GetDatasetMotionPosW(void* instance, glm::vec3* outResult);
void CommandManager_GetDatasetMotionQuatW(void* instance, glm::quat* outResult);
void CommandManager_GetDatasetMotionLinVelW(void* instance, glm::vec3* outResult);
void CommandManager_GetDatasetMotionAngVelW(void* instance, glm::vec3* outResult);
float CommandManager_GetDatasetMotionJointPos(void* instance);
float CommandManager_GetDatasetMotionJointVel(void* instance);
bool Policy_Load(Tessel::String name, Tessel::String path, int32_t inputSize, int32_t outputSize);
bool Policy_BatchInference(Tessel::String name, const float* inputs, int32_t inputCount, float* outputs, int32_t outputCount);

} // namespace Vorna::InternalCalls
