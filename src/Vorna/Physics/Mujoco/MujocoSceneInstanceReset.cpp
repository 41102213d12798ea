// Resetting a MuJoCo scene instance to the state its build leaves.
#include "Vorna/Physics/Mujoco/MujocoSceneInstance.h"

#include "Vorna/Animation/MotionUtils.h"

#include <mujoco/mujoco.h>

#include <algorithm>

namespace Vorna {

void MujocoSceneInstance::Reset()
{
	if (!IsCompiled())
		return;
	// Manual control ends with a reset, before the controls that hold the rest pose are set: an
	// actuator left manual would keep a control from before.
	BuildActuatedDofIndices();
	JointStates restPose;
	Utils::Motion::SetJointStatesFromRestPose(&restPose, m_Model);
	ApplyJointStates(&restPose);

	// Every actuator starts with the control that holds the rest pose.
	SetPendingJointStates(&restPose);
	RecalculateControls();
	ClearPendingJointStates();
	ActivateControls();

	ClearTransientSolverState();
	mj_forward(m_Model, m_Data);
	m_WrenchBuffer.assign(size_t(m_Model->nbody) * 6, 0.0f);
}

void MujocoSceneInstance::ClearTransientSolverState()
{
	if (!IsCompiled())
		return;
	const size_t dofs = size_t(m_Model->nv);
	for (mjtNum* values : { m_Data->qacc_warmstart, m_Data->qacc, m_Data->qacc_smooth, m_Data->qfrc_smooth, m_Data->qfrc_constraint })
		std::fill_n(values, dofs, mjtNum(0));
	std::fill_n(m_Data->act_dot, m_Model->na, mjtNum(0));
	const size_t bodyValues = size_t(m_Model->nbody) * 6;
	for (mjtNum* values : { m_Data->cacc, m_Data->cfrc_int, m_Data->cfrc_ext })
		std::fill_n(values, bodyValues, mjtNum(0));
}

void MujocoSceneInstance::ForwardUpdate()
{
	if (IsCompiled())
		mj_forward(m_Model, m_Data);
}

} // namespace Vorna
