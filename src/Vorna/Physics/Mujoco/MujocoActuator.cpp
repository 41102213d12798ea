#include "Vorna/Physics/Mujoco/MujocoActuator.h"

#include "Vorna/Physics/Mujoco/MujocoSceneInstance.h"

#include <mujoco/mujoco.h>

namespace Vorna {

namespace {

// The control slot of actuator `id` in the instance's data; null when the instance has no data or
// its model has no such actuator.
mjtNum* FindControl(const Ref<MujocoSceneInstance>& instance, int32_t id)
{
	if (!instance || !instance->IsCompiled() || id < 0 || id >= instance->GetModel()->nu)
		return nullptr;
	return &instance->GetData()->ctrl[id];
}

bool HasFlag(const std::vector<uint8_t>& flags, int32_t id)
{
	return id >= 0 && static_cast<size_t>(id) < flags.size();
}

} // namespace

double MujocoActuator::GetValue(const Ref<MujocoSceneInstance>& instance) const
{
	const mjtNum* control = FindControl(instance, ID);
	return control ? *control : 0.0;
}

void MujocoActuator::SetValue(double value, const Ref<MujocoSceneInstance>& instance) const
{
	if (mjtNum* control = FindControl(instance, ID))
		*control = value;
}

bool MujocoActuator::UsesIK(const Ref<MujocoSceneInstance>& instance) const
{
	if (!instance)
		return true;
	const std::vector<uint8_t>& flags = instance->GetManualActuatorFlags();
	return !HasFlag(flags, ID) || flags[static_cast<size_t>(ID)] == 0;
}

void MujocoActuator::SetIK(bool enabled, const Ref<MujocoSceneInstance>& instance) const
{
	if (!instance)
		return;
	std::vector<uint8_t>& flags = instance->GetManualActuatorFlags();
	if (HasFlag(flags, ID))
		flags[static_cast<size_t>(ID)] = enabled ? 0 : 1;
}

} // namespace Vorna
