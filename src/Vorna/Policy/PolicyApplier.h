#pragma once

#include "Vorna/Physics/Mujoco/MujocoFwd.h"

namespace Vorna {
class Scene;
}

namespace Vorna::Policy {

// Runs the learned control policies of one MuJoCo scene instance: it owns one runtime per active
// policy slot and the inference sessions they share, and writes their actions into the
// simulation data each step.
//
// Policy runtimes are not built yet: this applier has none, so every step call does nothing and
// no slot is ever ready. The calls are virtual so that tests can stand in a recording applier.
// Main thread.
class PolicyApplier
{
public:
	PolicyApplier() = default;
	virtual ~PolicyApplier() = default;

	PolicyApplier(const PolicyApplier&) = delete;
	PolicyApplier& operator=(const PolicyApplier&) = delete;

	// Drops every policy runtime and the cached inference sessions.
	virtual void Clear() {}
	// Runs the loaded runtimes for this step and writes their actions into `data`.
	virtual void Apply(Scene*, mjModel*, mjData*) {}
	// Loads the runtimes of active slots that are not loaded yet.
	virtual void EnsureRuntimesLoaded(Scene*, mjModel*, mjData*) {}
	// Resets the internal state of every runtime, after the simulation was reset.
	virtual void ReseedAllPolicyRuntimes() {}

	// True when any runtime is loaded.
	virtual bool HasReadySlot() const { return false; }
	// True when a loaded runtime drives the MuJoCo joint `jointId`; false for a negative id.
	virtual bool ControlsJointId(int) const { return false; }
};

} // namespace Vorna::Policy
