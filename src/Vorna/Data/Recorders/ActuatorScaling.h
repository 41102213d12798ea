#pragma once

#include "Vorna/Physics/Mujoco/MujocoFwd.h"

#include <cstdint>
#include <vector>

namespace Vorna::Data {

// How one actuator's control range maps onto the range of the joint it drives.
struct ActuatorScale
{
	bool Valid = false;   // the control range maps onto a joint range; all four numbers are 0 otherwise
	float CtrlMin = 0.0f; // actuator_ctrlrange, control units
	float CtrlMax = 0.0f;
	float JointMin = 0.0f; // jnt_range of the driven joint: radians (hinge) or metres (slide)
	float JointMax = 0.0f;
};

// Questions the state recorders ask of a compiled model: which joints actuators drive and how an
// actuator's control value maps onto its joint's range. They depend only on the model, so callers
// compute them once per model. No state; any thread.
namespace Utils {

// True when max - min, in single precision, is greater than 1e-6.
bool IsValidRange(float min, float max);
// The first joint among the tendon's joint wraps (site, pulley and geometry wraps are skipped), or
// -1: also for a null model, an id outside the tendons or a tendon without wraps.
int32_t GetWrappedJointId(const mjModel* model, int32_t tendonId);
// The joint actuator `actuator` drives: its joint for a joint transmission, its tendon's wrapped
// joint for a tendon transmission, -1 for any other transmission.
int32_t GetDrivenJointId(const mjModel* model, int32_t actuator);
// The value clamped to the control range and mapped linearly onto the joint range (single
// precision); unchanged when the scale is not valid.
float RescaleActuatorValue(float value, const ActuatorScale& scale);
// One record per actuator; empty for a null model or one without actuators. Only a limited
// control range on a limited slide or hinge joint gives a valid record.
std::vector<ActuatorScale> BuildActuatorScales(const mjModel* model);
// One flag per joint: driven by at least one actuator. A null model is warned about and gives none.
std::vector<bool> IdentifyActuatedJoints(const mjModel* model);

} // namespace Utils

} // namespace Vorna::Data
