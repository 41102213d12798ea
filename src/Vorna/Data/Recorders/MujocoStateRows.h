#pragma once

#include "Vorna/Data/Recorders/ActuatorScaling.h"
#include "Vorna/Data/Recorders/PolicyReadout.h"
#include "Vorna/Data/TimeSliceBuffer.h"
#include "Vorna/Physics/Mujoco/MujocoFwd.h"

#include <cstdint>
#include <vector>

namespace Vorna::Data {

// Which joints a MuJoCo state row observes.
enum class JointSelection : uint8_t
{
	Actuated, // joints driven by an actuator (robot datasets)
	All       // every joint: the whole qpos vector (full-state datasets)
};

// What rows of one compiled model need, worked out once per model.
struct MujocoModelTables
{
	std::vector<bool> ActuatedJoints;   // per joint
	std::vector<ActuatorScale> Scales;  // per actuator
	std::vector<int32_t> DrivenJoints;  // per actuator: the joint it drives, -1 for none
	uint64_t ObservationWidth = 0;      // qpos values a row observes
	uint64_t ActionWidth = 0;           // one per actuator

	static MujocoModelTables Build(const mjModel& model, JointSelection joints);
};

// qpos values of one joint: 7 for a free joint, 4 for a ball joint, 1 otherwise.
int32_t JointQposWidth(const mjModel& model, int32_t joint);

// Appends one row of the model's state: the header, the frame flags, the qpos values of the
// observed joints in joint order, then one action per actuator. An actuator whose joint a policy
// drives records the policy's target; any other records its control value, mapped onto its joint's
// range when its scale is valid, else as it is (both in single precision).
void AppendMujocoRow(TimeSliceBuffer& batch, const RowHeader& header, uint8_t frameFlags, const mjModel& model, const mjData& data,
	const MujocoModelTables& tables, JointSelection joints, const PolicyReadout& policy);

} // namespace Vorna::Data
