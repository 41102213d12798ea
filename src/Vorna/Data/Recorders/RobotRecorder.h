#pragma once

#include "Vorna/Data/Recorders/MujocoStateRecorder.h"

namespace Vorna::Data {

// The recorder of robot datasets: per MuJoCo scene, the positions of the actuated joints and one
// action per actuator, in the driven joint's units where the actuator's control range maps onto
// the joint's range. Main thread.
class RobotRecorder final : public MujocoStateRecorder
{
public:
	explicit RobotRecorder(Scene* scene) : MujocoStateRecorder(scene, JointSelection::Actuated) {}
};

} // namespace Vorna::Data
