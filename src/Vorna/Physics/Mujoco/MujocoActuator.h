#pragma once

#include "Vorna/Core/Ref.h"

#include <cstdint>
#include <string>

namespace Vorna {

class MujocoSceneInstance;

// One actuator of a MuJoCo scene, as the inspector and scripts see it: its index, control range
// and name. Its value lives in each instance's simulation data, so the accessors take the
// instance. An instance without a model or data, or whose model has fewer actuators than ID + 1,
// reads 0 and ignores writes. Main thread.
struct MujocoActuator
{
	int32_t ID = 0;         // index in the compiled model, and in the data's control vector `ctrl`
	double MinValue = -1.0; // lower end of the control range (ctrl units)
	double MaxValue = 1.0;  // upper end of the control range (ctrl units)
	std::string Name;       // the model's name, or "Actuator <ID>" for an unnamed actuator

	// The control `ctrl[ID]` of the instance's data; 0 for a null instance.
	double GetValue(const Ref<MujocoSceneInstance>& instance) const;
	// Writes `ctrl[ID]`; nothing for a null instance.
	void SetValue(double value, const Ref<MujocoSceneInstance>& instance) const;

	// False only when the instance switched this actuator's inverse-kinematics drive off (its
	// control is then set by hand); true for a null instance and for an ID beyond its flags.
	bool UsesIK(const Ref<MujocoSceneInstance>& instance) const;
	// Switches the inverse-kinematics drive on or off in the instance; nothing for a null
	// instance or an ID beyond its flags.
	void SetIK(bool enabled, const Ref<MujocoSceneInstance>& instance) const;
};

} // namespace Vorna
