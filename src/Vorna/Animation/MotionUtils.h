#pragma once

#include "Vorna/Physics/Mujoco/MujocoFwd.h"

namespace Vorna {

struct JointStates;

namespace Utils::Motion {

// Fills `states` (not null) for `model` with its rest pose: sized to the model's nq and nv, the
// positions its reference configuration qpos0, every velocity 0. Any thread.
void SetJointStatesFromRestPose(JointStates* states, const mjModel* model);

} // namespace Utils::Motion

} // namespace Vorna
