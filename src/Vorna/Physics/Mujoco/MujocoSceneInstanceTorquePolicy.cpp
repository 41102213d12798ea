// The actuator hooks of torque policies: a learned policy drives its joints through qfrc_applied,
// so the robot's own actuators on those joints are silenced and the remaining joint actuators
// hold a steady neutral target while it runs.
#include "Vorna/Physics/Mujoco/MujocoSceneInstance.h"

#include "Vorna/Editor/EditorAppLog.h"
#include "Vorna/Policy/PolicyApplier.h"

#include <mujoco/mujoco.h>

#include <algorithm>
#include <cmath>

namespace Vorna {

namespace {

bool IsJointActuator(const mjModel* model, int actuator)
{
	return model->actuator_trntype[actuator] == mjTRN_JOINT;
}

} // namespace

void MujocoSceneInstance::TakeSavedActuatorParams()
{
	// A rebuilt model may have another actuator count: the table always describes the current one.
	if (m_HasSavedActuatorParams && m_SavedActuatorParamsGeneration == GetModelGeneration())
		return;
	const size_t actuators = size_t(m_Model->nu);
	m_SavedActuatorParams.assign(actuators, {});
	for (size_t i = 0; i < actuators; ++i)
	{
		const mjtNum* gain = m_Model->actuator_gainprm + mjNGAIN * i;
		const mjtNum* bias = m_Model->actuator_biasprm + mjNBIAS * i;
		m_SavedActuatorParams[i] = { gain[0], bias[0], bias[1], bias[2] };
	}
	m_HasSavedActuatorParams = true;
	m_SavedActuatorParamsGeneration = GetModelGeneration();
}

bool MujocoSceneInstance::SetActuatorGainPrms(uint32_t actuatorId, float gain, float bias)
{
	if (!m_Model || actuatorId >= uint32_t(m_Model->nu))
		return false;
	TakeSavedActuatorParams();
	SavedActuatorParams& saved = m_SavedActuatorParams[actuatorId];
	saved.Gain0 = gain;
	saved.Bias0 = bias;
	const int type = m_Model->actuator_trntype[actuatorId];
	if ((type == mjTRN_JOINT || type == mjTRN_JOINTINPARENT) && AnyActivePolicyControlsJointId(m_Model->actuator_trnid[2 * actuatorId]))
		return true;
	m_Model->actuator_gainprm[mjNGAIN * actuatorId] = gain;
	m_Model->actuator_biasprm[mjNBIAS * actuatorId] = bias;
	return true;
}

bool MujocoSceneInstance::SetQfrcAppliedByDof(uint32_t dofIndex, float value)
{
	if (!IsCompiled() || dofIndex >= uint32_t(m_Model->nv))
		return false;
	m_Data->qfrc_applied[dofIndex] = value;
	return true;
}

void MujocoSceneInstance::NeutralizeActuatorsForTorquePolicy()
{
	if (!IsCompiled())
		return;
	TakeSavedActuatorParams();
	for (int i = 0; i < m_Model->nu; ++i)
	{
		const int joint = m_Model->actuator_trnid[2 * i];
		if (!IsJointActuator(m_Model, i) || joint < 0 || joint >= m_Model->njnt)
		{
			m_Data->ctrl[i] = 0.0;
			continue;
		}
		mjtNum* gain = m_Model->actuator_gainprm + mjNGAIN * i;
		mjtNum* bias = m_Model->actuator_biasprm + mjNBIAS * i;
		if (AnyActivePolicyControlsJointId(joint))
		{
			gain[0] = 0.0;
			std::fill_n(bias, 3, mjtNum(0));
			m_Data->ctrl[i] = 0.0;
			continue;
		}
		const SavedActuatorParams& saved = m_SavedActuatorParams[size_t(i)];
		gain[0] = saved.Gain0;
		bias[0] = saved.Bias0;
		bias[1] = saved.Bias1;
		bias[2] = saved.Bias2;
	}
	m_ActuatorsNeutralizedForPolicy = true;
}

void MujocoSceneInstance::RestoreActuatorsAfterTorquePolicy()
{
	if (!IsCompiled() || !m_ActuatorsNeutralizedForPolicy)
		return;
	m_ActuatorsNeutralizedForPolicy = false;
	TakeSavedActuatorParams();
	for (int i = 0; i < m_Model->nu; ++i)
	{
		const SavedActuatorParams& saved = m_SavedActuatorParams[size_t(i)];
		mjtNum* bias = m_Model->actuator_biasprm + mjNBIAS * i;
		m_Model->actuator_gainprm[mjNGAIN * i] = saved.Gain0;
		bias[0] = saved.Bias0;
		bias[1] = saved.Bias1;
		bias[2] = saved.Bias2;
	}
}

void MujocoSceneInstance::StabilizeFingerJointsForTorquePolicy()
{
	if (!IsCompiled())
		return;
	static bool s_LoggedNonPolicyManualHold = false;
	const mjModel* model = m_Model;
	mjData* data = m_Data;
	for (int i = 0; i < model->nu; ++i)
	{
		if (!IsJointActuator(model, i))
		{
			data->ctrl[i] = 0.0;
			continue;
		}
		const int joint = model->actuator_trnid[2 * i];
		if (joint < 0 || joint >= model->njnt || AnyActivePolicyControlsJointId(joint) || IsManualActuator(i))
			continue;
		const int q = model->jnt_qposadr[joint], d = model->jnt_dofadr[joint];
		if (q < 0 || q >= model->nq || d < 0 || d >= model->nv)
			continue;

		double target = std::isfinite(model->qpos0[q]) ? model->qpos0[q] : data->qpos[q];
		if (model->jnt_limited[joint])
			target = std::max(model->jnt_range[2 * joint], std::min(target, model->jnt_range[2 * joint + 1]));
		data->qfrc_applied[d] = 0.0;
		const bool ctrlLimited = model->actuator_ctrllimited[i];
		const double low = model->actuator_ctrlrange[2 * i], high = model->actuator_ctrlrange[2 * i + 1];
		if (std::abs(model->actuator_gainprm[mjNGAIN * i]) > 1e-6)
		{
			if (ctrlLimited)
				target = std::max(low, std::min(target, high));
		}
		else
		{
			// A motor's control is a force: its neutral is none at all.
			target = ctrlLimited ? std::max(low, std::min(0.0, high)) : 0.0;
		}
		data->ctrl[i] = target;

		if (!s_LoggedNonPolicyManualHold)
		{
			s_LoggedNonPolicyManualHold = true;
			const char* name = mj_id2name(model, mjOBJ_JOINT, joint);
			EditorAppLog::Warn("MujocoSceneInstance: excluding non-policy joints from policy control and holding manual neutral targets (e.g. '{}').",
			                   name ? name : "?");
		}
	}
}

void MujocoSceneInstance::PrepareActuatorsForPolicies()
{
	if (HasActivePolicySlot())
	{
		NeutralizeActuatorsForTorquePolicy();
		StabilizeFingerJointsForTorquePolicy();
	}
	else
	{
		RestoreActuatorsAfterTorquePolicy();
	}
}

} // namespace Vorna
