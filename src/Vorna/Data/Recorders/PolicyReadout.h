#pragma once

#include <span>

namespace Vorna {
class MujocoSceneInstance;
}

namespace Vorna::Data {

// What the dataset recorders read, at one data step, of the learned policies that drive a MuJoCo
// instance.
struct PolicyReadout
{
	bool InferredThisStep = false; // a policy ran inference in this step's control phase
	// Per MuJoCo joint id: the PD position target a policy holds the joint at, in joint units
	// (radians, metres); NaN for joints no policy drives. Empty when no policy drives any joint.
	std::span<const double> JointTargets;
};

// The readout of the instance's policy applier for the current step. Main thread.
PolicyReadout ReadPolicies(const MujocoSceneInstance& instance);

} // namespace Vorna::Data
