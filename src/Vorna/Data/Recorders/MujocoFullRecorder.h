#pragma once

#include "Vorna/Data/Recorders/MujocoStateRecorder.h"

namespace Vorna::Data {

// The recorder of full MuJoCo state datasets: as the robot recorder, but the observation is the
// whole qpos vector of each model, passive joints and the free joints of loose objects included.
// Main thread.
class MujocoFullRecorder final : public MujocoStateRecorder
{
public:
	explicit MujocoFullRecorder(Scene* scene) : MujocoStateRecorder(scene, JointSelection::All) {}
};

} // namespace Vorna::Data
