#pragma once

#include "Vorna/Script/ScriptGlue/InteropTypes.h"

// The RobotEnv internal calls of managed scripts: reset and drive the agents of a manager inside the
// live MuJoCo instance of the entity's MujocoSceneComponent. Main thread, between simulation steps.
namespace Vorna::InternalCalls {

// Resets the listed agents (without a list, agents 0 .. agentCount - 1) from element e of the base
// arrays (engine frame; rotations x, y, z, w) and jointCounts[e] joint values from jointOffsets[e],
// then runs the forward pass and moves the scene's entities. Every selected entry is checked against
// the arrays and the model first: one bad entry refuses the whole reset, which then writes nothing.
void RobotEnv_Reset(uint64_t entityID, void* manager, Tessel::Array<glm::vec3> basePositions, Tessel::Array<glm::quat> baseRotations, Tessel::Array<glm::vec3> baseLinearVelocities, Tessel::Array<glm::vec3> baseAngularVelocities, Tessel::Array<float> jointPositions, Tessel::Array<float> jointVelocities, Tessel::Array<int32_t> jointCounts, Tessel::Array<int32_t> jointOffsets, int32_t agentCount, Tessel::Array<int32_t> agentIndices);
// Sets the control of actuator actuatorIds[i] to values[i] (clamped to a limited actuator's range)
// for the shorter array; ids outside the model are skipped.
void RobotEnv_ApplyControls(uint64_t entityID, void* manager, Tessel::Array<int32_t> actuatorIds, Tessel::Array<float> values);

} // namespace Vorna::InternalCalls
