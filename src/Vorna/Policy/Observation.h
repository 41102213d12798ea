#pragma once

#include "Vorna/Physics/Mujoco/MujocoFwd.h"

#include <cstdint>
#include <vector>

namespace Vorna::Policy {

class CommandStore;
struct PolicyDescriptor;

// What one observation is built from: the live MuJoCo state of a robot and the bookkeeping of its
// policy runtime. Every pointer is borrowed for the call. Per-joint lists are indexed like the
// descriptor's ActuatedJoints (N entries).
struct ObservationInputs
{
	const mjModel* Model = nullptr;
	const mjData* Data = nullptr;         // source of qpos and qvel
	// First qpos index of the base's free joint: position (3), then quaternion w, x, y, z.
	int32_t BaseQposAddress = 0;
	// First qvel index of the base's free joint: linear velocity in the world frame (3), then
	// angular velocity in the body frame (3).
	int32_t BaseDofAddress = 0;
	const std::vector<int32_t>* JointQposAddresses = nullptr; // per joint; negative: unmapped
	const std::vector<int32_t>* JointDofAddresses = nullptr;  // per joint; negative: unmapped
	const std::vector<float>* DefaultJointPositions = nullptr; // per joint; missing entries are 0
	const std::vector<float>* PreviousAction = nullptr;        // the action produced last
	const std::vector<int32_t>* FrozenJointIndices = nullptr;  // optional: joints whose terms read 0
	const std::vector<bool>* DrivenMask = nullptr;             // optional: joints this runtime drives
	bool ClampObservationForUnclaimedJoints = false;           // zero the terms of joints not driven
	const CommandStore* Commands = nullptr;                    // optional: source of command terms
};

// The observation vector in the descriptor's layout (MuJoCo frame, Z up): base terms, joint terms,
// last action, commands, base height and constants, unscaled. Empty when nothing can be built (no
// layout, no joints, no model or data, or a required list missing). A model without a free base
// joint at the given addresses reads the base at rest: velocities and height 0, gravity
// (0, 0, -1); that is logged once. Addresses beyond qpos or qvel read as unmapped. Pure; main thread.
std::vector<float> BuildObservation(const PolicyDescriptor& descriptor, const ObservationInputs& inputs);

} // namespace Vorna::Policy
