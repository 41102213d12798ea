#pragma once

#include "Vorna/Script/ScriptGlue/InteropTypes.h"

// The RobotAgent, CommandManager (dataset motion) and Policy internal calls of managed scripts.
// `manager` is a pointer RobotManager_Create made; an agent is named by its index in the manager.
// A refused manager, agent, frame, body or size is reported once (see InternalCallsHelpers) and the
// call answers its default: no change, false, an empty array, zero vectors, the identity rotation.
// Main thread.
namespace Vorna::InternalCalls {

// Resizes the agent's observation buffer and both action buffers, keeping what fits, new entries 0.
void RobotAgent_InitializeBuffers(void* manager, int32_t agentIndex, int32_t observationSize, int32_t actionSize);
// Whether the agent has a policy network assigned.
bool RobotAgent_IsPolicyLoaded(void* manager, int32_t agentIndex);
// A copy of the agent's observation buffer that the caller owns (C allocator block); empty when
// refused or when the buffer is empty.
Tessel::Array<float> RobotAgent_GetObservationBuffer(void* manager, int32_t agentIndex);
// Replaces the agent's free joint, per-joint actuator, qpos and qvel handles and its default joint
// values (the first `defaultCount` floats; none for a null pointer or a count below 1).
void RobotAgent_SetJointHandles(void* manager, int32_t agentIndex, uint32_t freeJointId, uint32_t auxIndexA, uint32_t auxIndexB, Tessel::Array<int32_t> actuatorIds, Tessel::Array<uint32_t> qposAddresses, Tessel::Array<uint32_t> qvelAddresses, const float* defaultJointValues, int32_t defaultCount);
// Loads the Parquet motion dataset at `path` as the agent's dataset and returns its frame count;
// -1, keeping the agent's earlier dataset, when the file cannot be read or is malformed.
int32_t CommandManager_SetupDataset(void* manager, int32_t agentIndex, Tessel::String path);
// One body's world-frame value in one frame of the agent's dataset (quaternion x, y, z, w).
void CommandManager_GetDatasetMotionPosW(void* manager, int32_t agentIndex, int32_t frame, int32_t body, glm::vec3* outPosition);
void CommandManager_GetDatasetMotionQuatW(void* manager, int32_t agentIndex, int32_t frame, int32_t body, glm::quat* outRotation);
void CommandManager_GetDatasetMotionLinVelW(void* manager, int32_t agentIndex, int32_t frame, int32_t body, glm::vec3* outVelocity);
void CommandManager_GetDatasetMotionAngVelW(void* manager, int32_t agentIndex, int32_t frame, int32_t body, glm::vec3* outVelocity);
// Copies the frame's first joint positions (velocities) into `outValues`, at most `count` and at
// most the dataset's joint count; nothing for a refused call.
void CommandManager_GetDatasetMotionJointPos(void* manager, int32_t agentIndex, int32_t frame, float* outValues, int32_t count);
void CommandManager_GetDatasetMotionJointVel(void* manager, int32_t agentIndex, int32_t frame, float* outValues, int32_t count);
// Loads the ONNX network at `path` under `name` with the given row widths; false when it does not load.
bool Policy_Load(Tessel::String name, Tessel::String path, int32_t observationSize, int32_t actionSize);
// Runs `batch` observation rows through the named network into `actions`, after checking that both
// buffers hold the whole batch; nothing for an unknown name.
void Policy_BatchInference(Tessel::String name, const float* observations, int32_t observationsLength, float* actions, int32_t actionsLength, int32_t batch);

} // namespace Vorna::InternalCalls
