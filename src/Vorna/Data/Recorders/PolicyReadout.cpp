#include "Vorna/Data/Recorders/PolicyReadout.h"

#include "Vorna/Physics/Mujoco/MujocoSceneInstance.h"

namespace Vorna::Data {

PolicyReadout ReadPolicies(const MujocoSceneInstance&)
{
	// The policy applier runs no policy runtimes yet: no policy infers and none holds a target, so
	// every actuator is recorded from its control value.
	return {};
}

} // namespace Vorna::Data
