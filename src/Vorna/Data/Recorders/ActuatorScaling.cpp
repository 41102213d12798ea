#include "Vorna/Data/Recorders/ActuatorScaling.h"

#include "Vorna/Core/Log.h"

#include <mujoco/mujoco.h>

#include <cmath>

namespace Vorna::Data::Utils {

bool IsValidRange(float min, float max)
{
	return max - min > 1e-6f;
}

int32_t GetWrappedJointId(const mjModel* model, int32_t tendonId)
{
	if (!model || tendonId < 0 || tendonId >= model->ntendon || model->tendon_num[tendonId] < 1)
		return -1;
	const int begin = model->tendon_adr[tendonId];
	const int end = begin + model->tendon_num[tendonId];
	for (int wrap = begin; wrap < end; ++wrap)
	{
		const int object = model->wrap_objid[wrap];
		if (model->wrap_type[wrap] == mjWRAP_JOINT && object >= 0 && object < model->njnt)
			return object;
	}
	return -1;
}

int32_t GetDrivenJointId(const mjModel* model, int32_t actuator)
{
	if (!model || actuator < 0 || actuator >= model->nu)
		return -1;
	const int target = model->actuator_trnid[2 * actuator];
	switch (model->actuator_trntype[actuator])
	{
		case mjTRN_JOINT: return target >= 0 && target < model->njnt ? target : -1;
		case mjTRN_TENDON: return GetWrappedJointId(model, target);
		default: return -1;
	}
}

float RescaleActuatorValue(float value, const ActuatorScale& scale)
{
	if (!scale.Valid)
		return value;
	const float clamped = value < scale.CtrlMin ? scale.CtrlMin : (value > scale.CtrlMax ? scale.CtrlMax : value);
	const float unit = (clamped - scale.CtrlMin) / (scale.CtrlMax - scale.CtrlMin);
	return std::fma(unit, scale.JointMax - scale.JointMin, scale.JointMin);
}

std::vector<ActuatorScale> BuildActuatorScales(const mjModel* model)
{
	if (!model || model->nu == 0)
		return {};
	std::vector<ActuatorScale> scales(size_t(model->nu));
	for (int actuator = 0; actuator < model->nu; ++actuator)
	{
		if (!model->actuator_ctrllimited[actuator])
			continue;
		const float lo = float(model->actuator_ctrlrange[2 * actuator]);
		const float hi = float(model->actuator_ctrlrange[2 * actuator + 1]);
		if (!IsValidRange(lo, hi))
			continue;
		const int joint = GetDrivenJointId(model, actuator);
		if (joint < 0)
			continue;
		const int type = model->jnt_type[joint];
		if ((type != mjJNT_SLIDE && type != mjJNT_HINGE) || !model->jnt_limited[joint])
			continue;
		const float jointLo = float(model->jnt_range[2 * joint]);
		const float jointHi = float(model->jnt_range[2 * joint + 1]);
		if (!IsValidRange(jointLo, jointHi))
			continue;
		scales[size_t(actuator)] = { true, lo, hi, jointLo, jointHi };
	}
	return scales;
}

std::vector<bool> IdentifyActuatedJoints(const mjModel* model)
{
	if (!model)
	{
		VN_CORE_WARN("DataOrchestrator: No mujoco model found");
		return {};
	}
	std::vector<bool> actuated(size_t(model->njnt), false);
	for (int actuator = 0; actuator < model->nu; ++actuator)
	{
		const int joint = GetDrivenJointId(model, actuator);
		if (joint >= 0)
			actuated[size_t(joint)] = true;
	}
	return actuated;
}

} // namespace Vorna::Data::Utils
