// The stepping phases of a MuJoCo scene instance: queued wrenches, the split step around the
// control phase, fused and substepped forms, time-driven stepping, gravity compensation and the
// instability report.
#include "Vorna/Physics/Mujoco/MujocoSceneInstance.h"

#include "Vorna/Core/StepContext.h"
#include "Vorna/Editor/EditorAppLog.h"
#include "Vorna/Policy/PolicyApplier.h"

#include <mujoco/mujoco.h>

#include <algorithm>
#include <cmath>

namespace Vorna {

namespace {

constexpr double InstabilityVelocity = 200.0;
constexpr double InstabilityAcceleration = 100000.0;

bool Unstable(double velocity, double acceleration)
{
	return !std::isfinite(acceleration) || std::abs(velocity) > InstabilityVelocity || std::abs(acceleration) > InstabilityAcceleration ||
	       !std::isfinite(velocity);
}

} // namespace

void MujocoSceneInstance::SetupWrenches()
{
	if (!IsCompiled())
		return;
	const size_t count = size_t(m_Model->nbody) * 6;
	std::fill_n(m_Data->xfrc_applied, count, mjtNum(0));
	if (m_WrenchBuffer.size() != count)
		return;
	for (size_t i = 0; i < count; ++i)
		m_Data->xfrc_applied[i] += m_WrenchBuffer[i];
}

void MujocoSceneInstance::ClearWrenches()
{
	std::fill(m_WrenchBuffer.begin(), m_WrenchBuffer.end(), 0.0f);
}

void MujocoSceneInstance::SimulateAcquisition(const StepContext&)
{
	if (!IsCompiled())
		return;
	SetupWrenches();
	// Only loads and follows the slots: the control phase runs the policies' one control step of
	// this simulated step, after the first half step as a substep does.
	if (m_PolicyApplier && m_Scene)
		m_PolicyApplier->EnsureRuntimesLoaded(m_Scene, m_Model, m_Data);
	SanitizeJointStateBeforeControl();
	PrepareActuatorsForPolicies();
	mj_step1(m_Model, m_Data);
}

void MujocoSceneInstance::SimulateControl(const StepContext&)
{
	if (!IsCompiled())
		return;
	RecalculateControls();
	if (m_PolicyApplier && m_Scene)
		m_PolicyApplier->Apply(m_Scene, m_Model, m_Data);
	ApplyGravityCompensation();
}

void MujocoSceneInstance::SimulatePhysics(const StepContext&)
{
	if (!IsCompiled())
		return;
	mj_step2(m_Model, m_Data);
	LogInstabilitySnapshotIfNeeded("SimulatePhysics");
	ClearWrenches();
}

void MujocoSceneInstance::SimulateExport(const StepContext&)
{
}

void MujocoSceneInstance::StepOnce(const char* phase)
{
	SanitizeJointStateBeforeControl();
	PrepareActuatorsForPolicies();
	mj_step1(m_Model, m_Data);
	RecalculateControls();
	if (m_PolicyApplier && m_Scene)
		m_PolicyApplier->Apply(m_Scene, m_Model, m_Data);
	ApplyGravityCompensation();
	mj_step2(m_Model, m_Data);
	LogInstabilitySnapshotIfNeeded(phase);
}

void MujocoSceneInstance::SimulateWithSubsteps(const StepContext&, size_t substeps)
{
	if (!IsCompiled())
		return;
	// Queued wrenches act on every substep of the tick.
	SetupWrenches();
	if (m_PolicyApplier && m_Scene)
		m_PolicyApplier->EnsureRuntimesLoaded(m_Scene, m_Model, m_Data);
	for (size_t substep = 0; substep < substeps; ++substep)
		StepOnce("SimulateWithSubsteps");
	ClearWrenches();
}

void MujocoSceneInstance::Simulate(Timestep dt)
{
	if (!IsCompiled())
		return;
	const double seconds = dt.GetSeconds();
	const double timestep = m_Model->opt.timestep;
	if (!(seconds > 0.0) || !(timestep > 0.0))
		return;

	// The time test alone could spin for ever on a time that stops advancing (a non-finite or
	// rounded-away step); the step count bounds it.
	const double start = m_Data->time;
	const uint64_t maxSteps = uint64_t(std::ceil(seconds / timestep)) + 1;
	SetupWrenches();
	for (uint64_t step = 0; step < maxSteps && seconds > m_Data->time - start; ++step)
	{
		StepOnce("Simulate");
		for (const auto& [body, pose] : m_Welds)
		{
			if (body >= uint32_t(m_Model->nbody) || m_Model->body_jntnum[body] < 1)
				continue;
			const int joint = m_Model->body_jntadr[body];
			if (m_Model->jnt_type[joint] != mjJNT_FREE)
				continue;
			mjtNum* qpos = m_Data->qpos + m_Model->jnt_qposadr[joint];
			qpos[0] = pose.Position.x;
			qpos[1] = pose.Position.y;
			qpos[2] = pose.Position.z;
			qpos[3] = pose.Rotation.w;
			qpos[4] = pose.Rotation.x;
			qpos[5] = pose.Rotation.y;
			qpos[6] = pose.Rotation.z;
			std::fill_n(m_Data->qvel + m_Model->jnt_dofadr[joint], 6, mjtNum(0));
		}
		if (!m_Welds.empty())
			mj_forward(m_Model, m_Data);
	}
	ClearWrenches();
}

void MujocoSceneInstance::ApplyGravityCompensation()
{
	if (!IsCompiled())
		return;
	const int dofs = m_Model->nv;
	// The first half step left the bias force of this very state in qfrc_bias (the same numbers
	// as inverse dynamics at zero acceleration): copying it saves a second pass.
	m_BiasForces.assign(m_Data->qfrc_bias, m_Data->qfrc_bias + dofs);

	m_GravityCompensationMask.assign(size_t(dofs), 0);
	for (int actuator = 0; actuator < m_Model->nu; ++actuator)
	{
		const int joint = m_Model->actuator_trnid[2 * actuator];
		if (!IsManualActuator(actuator) || m_Model->actuator_trntype[actuator] != mjTRN_JOINT || joint < 0 || joint >= m_Model->njnt)
			continue;
		const int begin = m_Model->jnt_dofadr[joint];
		const int end = joint + 1 < m_Model->njnt ? m_Model->jnt_dofadr[joint + 1] : dofs;
		for (int dof = std::max(begin, 0); dof < std::min(end, dofs); ++dof)
			m_GravityCompensationMask[size_t(dof)] = 1;
	}

	const bool policyActive = HasActivePolicySlot();
	for (int dof = 0; dof < dofs; ++dof)
	{
		if (policyActive && AnyActivePolicyControlsJointId(m_Model->dof_jntid[dof]))
			continue;
		if (m_GravityCompensationMask[size_t(dof)])
			continue;
		const bool actuated = size_t(dof) < m_ActuatedDofs.size() && m_ActuatedDofs[size_t(dof)];
		m_Data->qfrc_applied[dof] = actuated ? m_BiasForces[size_t(dof)] : 0.0;
	}
}

void MujocoSceneInstance::LogInstabilitySnapshotIfNeeded(const char* phase)
{
	if (m_InstabilityLogged || !IsCompiled())
		return;
	const mjModel* model = m_Model;
	const mjData* data = m_Data;
	int dof = 0;
	while (dof < model->nv && !Unstable(data->qvel[dof], data->qacc[dof]))
		++dof;
	if (dof == model->nv)
		return;

	const int joint = model->dof_jntid[dof];
	const bool validJoint = joint >= 0 && joint < model->njnt;
	const char* jointName = validJoint ? mj_id2name(model, mjOBJ_JOINT, joint) : nullptr;
	const int address = validJoint ? model->jnt_qposadr[joint] : -1;
	const double qpos = address >= 0 && address < model->nq ? data->qpos[address] : 0.0;
	int actuator = -1;
	for (int i = 0; i < model->nu && validJoint; ++i)
	{
		if (model->actuator_trntype[i] == mjTRN_JOINT && model->actuator_trnid[2 * i] == joint)
		{
			actuator = i;
			break;
		}
	}
	const char* actuatorName = actuator >= 0 ? mj_id2name(model, mjOBJ_ACTUATOR, actuator) : nullptr;
	const double ctrl = actuator >= 0 ? data->ctrl[actuator] : 0.0;
	auto base = [&](int i) { return i < model->nq ? data->qpos[i] : 0.0; };

	EditorAppLog::Error("MujocoSceneInstance instability snapshot [{}]: dof={} joint='{}' qpos={} qvel={} qacc={} qfrc_applied={} qfrc_actuator={} "
	                    "qfrc_constraint={} actuator={} actuatorName='{}' ctrl={} ncon={} base=({}, {}, {}) time={}",
	                    phase ? phase : "<unknown>", dof, jointName ? jointName : "<none>", qpos, data->qvel[dof], data->qacc[dof], data->qfrc_applied[dof],
	                    data->qfrc_actuator[dof], data->qfrc_constraint[dof], actuator, actuatorName ? actuatorName : "<none>", ctrl, data->ncon, base(0),
	                    base(1), base(2), data->time);
	m_InstabilityLogged = true;
}

} // namespace Vorna
