// Joint-state targets and the control law of a MuJoCo scene instance, with the guards that keep
// bad targets and runaway states out of the simulation.
#include "Vorna/Physics/Mujoco/MujocoSceneInstance.h"

#include "Vorna/Core/Assert.h"
#include "Vorna/Editor/EditorAppLog.h"
#include "Vorna/Policy/PolicyApplier.h"

#include <mujoco/mujoco.h>

#include <algorithm>
#include <atomic>
#include <cmath>

namespace Vorna {

namespace {

constexpr double ChangeTolerance = 1e-6;
constexpr double SanitizeTolerance = 1e-9;
constexpr double IncomingVelocityLimit = 60.0;
constexpr double RunawayDistance = 1.0;
constexpr double TargetJumpLimit = 0.5;
constexpr double VelocityTargetLimit = 100.0;
constexpr double Stiffness = 200.0;
const double Damping = 2.0 * std::sqrt(std::max(Stiffness, 1.0));
constexpr double SaneVelocity = 120.0;

// Each kind of repair is reported once per process; later ones are repaired silently, so a
// diverging robot cannot flood the console at the simulation rate.
std::atomic<bool> s_LoggedIncomingOutOfRange = false;
std::atomic<bool> s_LoggedIncomingHighVelocity = false;
std::atomic<bool> s_LoggedSmallerJointStates = false;
std::atomic<bool> s_LoggedNonFiniteTarget = false;
std::atomic<bool> s_LoggedTargetJump = false;
std::atomic<bool> s_LoggedRunawayRepair = false;
std::atomic<bool> s_LoggedJointStateSanitizer = false;

bool FirstReport(std::atomic<bool>& flag) { return !flag.exchange(true); }

const char* JointName(const mjModel* model, int joint)
{
	const char* name = joint >= 0 && joint < model->njnt ? mj_id2name(model, mjOBJ_JOINT, joint) : nullptr;
	return name ? name : "<unknown>";
}

enum class ActuatorMode
{
	Position,
	Velocity,
	Torque
};

// Told apart by the bias term, as MuJoCo's own shortcuts set it: a position servo pulls towards
// its control (biasprm[1] = -kp), a velocity servo damps towards it (biasprm[2] = -kv), anything
// else (a motor, a general actuator without affine bias) takes its control as a force.
ActuatorMode ModeOf(const mjModel* model, int actuator)
{
	if (model->actuator_biastype[actuator] != mjBIAS_AFFINE)
		return ActuatorMode::Torque;
	const mjtNum* bias = model->actuator_biasprm + mjNBIAS * actuator;
	if (std::abs(bias[1]) > ChangeTolerance)
		return ActuatorMode::Position;
	if (std::abs(bias[2]) > ChangeTolerance)
		return ActuatorMode::Velocity;
	return ActuatorMode::Torque;
}

double ClampToControlRange(const mjModel* model, int actuator, double value)
{
	if (!model->actuator_ctrllimited[actuator])
		return value;
	return std::clamp(value, model->actuator_ctrlrange[2 * actuator], model->actuator_ctrlrange[2 * actuator + 1]);
}

bool ValidJoint(const mjModel* model, int joint) { return joint >= 0 && joint < model->njnt; }

} // namespace

void MujocoSceneInstance::ResetGuardReports()
{
	for (std::atomic<bool>* flag : { &s_LoggedIncomingOutOfRange, &s_LoggedIncomingHighVelocity, &s_LoggedSmallerJointStates, &s_LoggedNonFiniteTarget,
	                                 &s_LoggedTargetJump, &s_LoggedRunawayRepair, &s_LoggedJointStateSanitizer })
		flag->store(false);
}

bool MujocoSceneInstance::IsManualActuator(int actuator) const
{
	return size_t(actuator) < m_ManualActuators.size() && m_ManualActuators[size_t(actuator)] != 0;
}

bool MujocoSceneInstance::IsPolicyJoint(int joint) const
{
	return HasActivePolicySlot() && AnyActivePolicyControlsJointId(joint);
}

void MujocoSceneInstance::SetPolicyApplier(std::unique_ptr<Policy::PolicyApplier> applier)
{
	m_PolicyApplier = std::move(applier);
}

void MujocoSceneInstance::SetPendingJointStates(const JointStates* states)
{
	VN_CORE_VERIFY(states, "Pending joint states must not be null");
	m_PendingJointStates = *states;
	if (!m_Model)
		return;

	JointStates& pending = *m_PendingJointStates;
	std::span<double> positions = pending.Positions();
	std::span<double> velocities = pending.Velocities();
	for (int joint = 0; joint < m_Model->njnt; ++joint)
	{
		const int address = m_Model->jnt_qposadr[joint];
		if (!m_Model->jnt_limited[joint] || address < 0 || size_t(address) >= positions.size())
			continue;
		const double low = m_Model->jnt_range[2 * joint], high = m_Model->jnt_range[2 * joint + 1];
		const double incoming = positions[size_t(address)];
		const double clamped = std::clamp(incoming, low, high);
		if (!(std::abs(clamped - incoming) > ChangeTolerance))
			continue;
		positions[size_t(address)] = clamped;
		const int dof = m_Model->jnt_dofadr[joint];
		if (dof >= 0 && size_t(dof) < velocities.size())
			velocities[size_t(dof)] = 0.0;
		if (FirstReport(s_LoggedIncomingOutOfRange))
			EditorAppLog::Warn("MujocoSceneInstance: incoming JointStates out-of-range for joint '{}' (qpos {} -> {}, range=[{}, {}]). Source is "
			                   "MotionGraph->GetJointStates().",
			                   JointName(m_Model, joint), incoming, clamped, low, high);
	}

	for (size_t dof = 0; dof < velocities.size(); ++dof)
	{
		const double incoming = velocities[dof];
		const double clamped = std::clamp(incoming, -IncomingVelocityLimit, IncomingVelocityLimit);
		if (!(std::abs(clamped - incoming) > ChangeTolerance))
			continue;
		velocities[dof] = clamped;
		if (FirstReport(s_LoggedIncomingHighVelocity))
		{
			const int joint = dof < size_t(m_Model->nv) ? m_Model->dof_jntid[dof] : -1;
			EditorAppLog::Warn("MujocoSceneInstance: incoming JointStates high velocity at dof {} (joint '{}'): {} -> {}. Source is "
			                   "MotionGraph->GetJointStates().",
			                   dof, JointName(m_Model, joint), incoming, clamped);
		}
	}
}

void MujocoSceneInstance::RecalculateControls()
{
	if (!IsCompiled() || m_JointStateBypass)
		return;
	const mjModel* model = m_Model;
	mjData* data = m_Data;

	if (!m_PendingJointStates)
	{
		// Without targets, servos hold the current state and motors rest.
		for (int actuator = 0; actuator < model->nu; ++actuator)
		{
			const int target = model->actuator_trnid[2 * actuator];
			const int transmission = model->actuator_trntype[actuator];
			if (IsManualActuator(actuator) || (transmission == mjTRN_JOINT && ValidJoint(model, target) && IsPolicyJoint(target)))
				continue;
			const ActuatorMode mode = ModeOf(model, actuator);
			double value = 0.0;
			if (transmission == mjTRN_JOINT && ValidJoint(model, target))
			{
				const int address = model->jnt_qposadr[target], dof = model->jnt_dofadr[target];
				if (mode == ActuatorMode::Position)
					value = address >= 0 && address < model->nq ? data->qpos[address] : 0.0;
				else if (mode == ActuatorMode::Velocity)
					value = dof >= 0 && dof < model->nv ? data->qvel[dof] : 0.0;
				value = ClampToControlRange(model, actuator, value);
			}
			else if (transmission == mjTRN_TENDON && target >= 0 && target < model->ntendon)
			{
				if (mode == ActuatorMode::Position)
					value = data->ten_length[target];
				else if (mode == ActuatorMode::Velocity)
					value = data->ten_velocity[target];
				value = ClampToControlRange(model, actuator, value);
			}
			data->ctrl[actuator] = value;
		}
		return;
	}

	const JointStates& pending = *m_PendingJointStates;
	if ((pending.NQ < uint32_t(model->nq) || pending.NV < uint32_t(model->nv)) && FirstReport(s_LoggedSmallerJointStates))
		EditorAppLog::Warn("MujocoSceneInstance: JointStates smaller than model state (JointStates nq={}, nv={} | model nq={}, nv={}). Missing indices "
		                   "will hold current state.",
		                   pending.NQ, pending.NV, model->nq, model->nv);

	// A joint far beyond its limits (a previous explosion, a bad reset) is put back on its limit
	// and stopped before any target is computed from it.
	for (int actuator = 0; actuator < model->nu; ++actuator)
	{
		const int joint = model->actuator_trnid[2 * actuator];
		if (model->actuator_trntype[actuator] != mjTRN_JOINT || !ValidJoint(model, joint) || !model->jnt_limited[joint])
			continue;
		const int address = model->jnt_qposadr[joint], dof = model->jnt_dofadr[joint];
		if (address < 0 || address >= model->nq || dof < 0 || dof >= model->nv)
			continue;
		const double current = data->qpos[address];
		const double clamped = std::clamp(current, model->jnt_range[2 * joint], model->jnt_range[2 * joint + 1]);
		if (!(std::abs(current - clamped) > RunawayDistance))
			continue;
		data->qpos[address] = clamped;
		data->qvel[dof] = 0.0;
		if (FirstReport(s_LoggedRunawayRepair))
			EditorAppLog::Warn("MujocoSceneInstance: repaired runaway joint state for '{}' (qpos {} -> {}, qvel reset).", JointName(model, joint), current, clamped);
	}

	auto targetPosition = [&](int address) { return address >= 0 && uint32_t(address) < pending.NQ ? pending.Positions()[size_t(address)] : data->qpos[address]; };
	auto targetVelocity = [&](int dof) { return dof >= 0 && uint32_t(dof) < pending.NV ? pending.Velocities()[size_t(dof)] : data->qvel[dof]; };

	for (int actuator = 0; actuator < model->nu; ++actuator)
	{
		if (IsManualActuator(actuator))
			continue;
		const int target = model->actuator_trnid[2 * actuator];
		const int transmission = model->actuator_trntype[actuator];
		const ActuatorMode mode = ModeOf(model, actuator);

		if (transmission == mjTRN_TENDON)
		{
			if (target < 0 || target >= model->ntendon)
				continue;
			if (mode == ActuatorMode::Position)
				data->ctrl[actuator] = data->ten_length[target];
			else if (mode == ActuatorMode::Velocity)
				data->ctrl[actuator] = data->ten_velocity[target];
			else
				data->ctrl[actuator] = ClampToControlRange(model, actuator, 0.0);
			continue;
		}
		if (transmission != mjTRN_JOINT || !ValidJoint(model, target) || IsPolicyJoint(target))
			continue;

		const int joint = target;
		const int address = model->jnt_qposadr[joint], dof = model->jnt_dofadr[joint];
		if (address < 0 || address >= model->nq || dof < 0 || dof >= model->nv)
			continue;
		const double currentPosition = data->qpos[address], currentVelocity = data->qvel[dof];

		double desiredPosition = targetPosition(address), desiredVelocity = targetVelocity(dof);
		const bool positionFinite = std::isfinite(desiredPosition), velocityFinite = std::isfinite(desiredVelocity);
		if (!positionFinite)
			desiredPosition = currentPosition;
		if (!velocityFinite)
			desiredVelocity = currentVelocity;

		if (mode == ActuatorMode::Position)
		{
			if (!positionFinite && FirstReport(s_LoggedNonFiniteTarget))
				EditorAppLog::Error("MujocoSceneInstance: non-finite position target in JointStates for actuator {} (joint {}). Falling back to current qpos.",
				                    actuator, joint);
			double value = desiredPosition;
			if (model->jnt_limited[joint])
				value = std::clamp(value, model->jnt_range[2 * joint], model->jnt_range[2 * joint + 1]);
			const double limited = std::clamp(value, currentPosition - TargetJumpLimit, currentPosition + TargetJumpLimit);
			if (std::abs(limited - value) > ChangeTolerance && FirstReport(s_LoggedTargetJump))
				EditorAppLog::Warn("MujocoSceneInstance: clamped large position target jump for actuator {} joint '{}': current={} desired={} clamped={}",
				                   actuator, JointName(model, joint), currentPosition, value, limited);
			data->ctrl[actuator] = ClampToControlRange(model, actuator, limited);
		}
		else if (mode == ActuatorMode::Velocity)
		{
			if (!velocityFinite && FirstReport(s_LoggedNonFiniteTarget))
				EditorAppLog::Error("MujocoSceneInstance: non-finite velocity target in JointStates for actuator {} (joint {}). Falling back to current qvel.",
				                    actuator, joint);
			const double value = std::clamp(desiredVelocity, -VelocityTargetLimit, VelocityTargetLimit);
			data->ctrl[actuator] = ClampToControlRange(model, actuator, value);
		}
		else
		{
			// A non-finite target would make the torque NaN: it holds the current state instead.
			if ((!positionFinite || !velocityFinite) && FirstReport(s_LoggedNonFiniteTarget))
				EditorAppLog::Error("MujocoSceneInstance: non-finite position target in JointStates for actuator {} (joint {}). Falling back to current qpos.",
				                    actuator, joint);
			const double torque = Stiffness * (desiredPosition - currentPosition) + Damping * (desiredVelocity - currentVelocity);
			data->ctrl[actuator] = ClampToControlRange(model, actuator, torque);
		}
	}
}

void MujocoSceneInstance::SanitizeJointStateBeforeControl()
{
	if (!IsCompiled())
		return;
	const mjModel* model = m_Model;
	mjData* data = m_Data;
	const bool policyActive = HasActivePolicySlot();
	const uint32_t pendingPositions = m_PendingJointStates ? m_PendingJointStates->NQ : 0;

	for (int actuator = 0; actuator < model->nu; ++actuator)
	{
		const int joint = model->actuator_trnid[2 * actuator];
		if (model->actuator_trntype[actuator] != mjTRN_JOINT || !ValidJoint(model, joint) || IsManualActuator(actuator) || IsPolicyJoint(joint))
			continue;
		const int address = model->jnt_qposadr[joint], dof = model->jnt_dofadr[joint];
		if (address < 0 || address >= model->nq || dof < 0 || dof >= model->nv)
			continue;

		const bool limited = model->jnt_limited[joint];
		const double low = model->jnt_range[2 * joint], high = model->jnt_range[2 * joint + 1];
		const double home = std::isfinite(model->qpos0[address]) ? model->qpos0[address] : 0.0;
		double q = data->qpos[address];
		const double v = data->qvel[dof];
		bool changed = false;
		if (!std::isfinite(q))
		{
			q = home;
			changed = true;
		}
		if (limited)
		{
			const double clamped = std::clamp(q, low, high);
			changed = changed || std::abs(clamped - q) > SanitizeTolerance;
			q = clamped;
		}
		const bool sane = std::isfinite(v) && std::abs(v) <= SaneVelocity;

		double newVelocity = sane ? v : 0.0;
		if (!policyActive || uint32_t(address) < pendingPositions)
		{
			if (sane && !changed)
				continue;
		}
		else
		{
			// A policy runs and nothing targets this joint: it is held at its reference position.
			const double held = limited ? std::clamp(home, low, high) : home;
			if (std::abs(q - held) > SanitizeTolerance)
			{
				q = held;
				changed = true;
			}
			if (sane && std::abs(v) > SanitizeTolerance)
				newVelocity = 0.0;
			else if (!changed && sane)
				continue;
		}

		data->qpos[address] = q;
		data->qvel[dof] = newVelocity;
		data->qfrc_applied[dof] = 0.0;
		if (FirstReport(s_LoggedJointStateSanitizer))
			EditorAppLog::Warn("MujocoSceneInstance: sanitized unstable joint state before control (joint='{}', qpos={}, qvel={}).", JointName(model, joint), q,
			                   newVelocity);
	}
}

void MujocoSceneInstance::ActivateControls()
{
	if (!IsCompiled())
		return;
	for (int actuator = 0; actuator < m_Model->nu; ++actuator)
	{
		const int activation = m_Model->actuator_actadr[actuator];
		if (activation >= 0)
			m_Data->act[activation] = m_Data->ctrl[actuator];
	}
}

void MujocoSceneInstance::RestoreAuthoredActuatorParams()
{
	if (!m_Model)
		return;
	const size_t actuators = size_t(m_Model->nu);
	if (!m_AuthoredGainParams.empty() && m_AuthoredGainParams.size() == actuators * mjNGAIN)
		std::copy(m_AuthoredGainParams.begin(), m_AuthoredGainParams.end(), m_Model->actuator_gainprm);
	if (!m_AuthoredBiasParams.empty() && m_AuthoredBiasParams.size() == actuators * mjNBIAS)
		std::copy(m_AuthoredBiasParams.begin(), m_AuthoredBiasParams.end(), m_Model->actuator_biasprm);
	if (!m_AuthoredForceRanges.empty() && m_AuthoredForceRanges.size() == actuators * 2)
		std::copy(m_AuthoredForceRanges.begin(), m_AuthoredForceRanges.end(), m_Model->actuator_forcerange);
}

} // namespace Vorna
