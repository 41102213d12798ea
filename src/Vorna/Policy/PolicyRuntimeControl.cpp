// The running policy: the control step with its PD law, and the operations that change a loaded
// runtime from outside (driven joints, gains, external actions, commands, re-seeding, base pose).
#include "Vorna/Policy/PolicyRuntime.h"

#include "Vorna/Core/Log.h"
#include "Vorna/OnnxBridge/Session.h"
#include "Vorna/Policy/Observation.h"

#include <mujoco/mujoco.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

namespace Vorna::Policy {

namespace {

constexpr float ActionLimit = 5.0f;
constexpr float DefaultTorqueLimit = 300.0f;   // N m, when a joint has no effort limit
constexpr float DefaultFaultThreshold = 5000.0f; // N m, when a joint has no effort limit
constexpr float HalfPi = 1.5707964f;

float At(const std::vector<float>& values, size_t i, float fallback)
{
	return i < values.size() ? values[i] : fallback;
}

} // namespace

const char* PolicyRuntime::JointName(size_t joint) const
{
	return joint < m_Descriptor.ActuatedJoints.size() ? m_Descriptor.ActuatedJoints[joint].c_str() : "<unknown>";
}

void PolicyRuntime::ApplyControl(mjData* data)
{
	m_InferredThisStep = false;
	if (!data || !m_Model || !m_Loaded || !m_Session)
		return;

	// Ticks fall on whole step counts (d, 2d, 3d, ...): a float clock would drift by a step.
	if (++m_StepsSinceTick >= m_Decimation)
	{
		m_StepsSinceTick = 0;
		m_InferredThisStep = true;
		if (m_SettleTicksRemaining > 0)
		{
			--m_SettleTicksRemaining;
			m_PDTargets = m_DefaultPositions;
			m_LastAction.assign(m_Descriptor.ActuatedJoints.size(), 0.0f);
		}
		else if (m_ExternalActionActive && m_ExternalAction.size() == m_Descriptor.ActuatedJoints.size())
		{
			TakeExternalAction();
			UpdateTargetsFromAction();
		}
		else
		{
			bool unloaded = false;
			if (InferAction(unloaded))
				UpdateTargetsFromAction();
			else if (unloaded)
			{
				// This runtime stops here: none of its torques may stay behind in the data.
				ZeroAppliedTorques(data);
				return;
			}
		}
	}
	ApplyTorques(data);
}

void PolicyRuntime::TakeExternalAction()
{
	const size_t joints = m_Descriptor.ActuatedJoints.size();
	m_Action.assign(joints, 0.0f);
	for (size_t i = 0; i < joints; ++i)
	{
		const float value = m_ExternalAction[i];
		if (!std::isfinite(value))
		{
			VN_CORE_ERROR("PolicyRuntime: non-finite external action at index {} (setting to 0)", i);
			continue;
		}
		m_Action[i] = std::clamp(value, -ActionLimit, ActionLimit);
	}
	if (!m_ExternalActionKept)
		m_ExternalActionActive = false;
}

bool PolicyRuntime::InferAction(bool& unloaded)
{
	ObservationInputs inputs;
	inputs.Model = m_Model;
	inputs.Data = m_Data;
	inputs.BaseQposAddress = m_BaseQposAddress;
	inputs.BaseDofAddress = m_BaseDofAddress;
	inputs.JointQposAddresses = &m_JointQposAddresses;
	inputs.JointDofAddresses = &m_JointDofAddresses;
	inputs.DefaultJointPositions = &m_DefaultPositions;
	inputs.PreviousAction = &m_LastAction;
	inputs.FrozenJointIndices = &m_FrozenJointIndices;
	inputs.DrivenMask = &m_DrivenMask;
	inputs.ClampObservationForUnclaimedJoints = m_ClampUnclaimed;
	inputs.Commands = &m_Commands;
	m_Observation = BuildObservation(m_Descriptor, inputs);
	if (m_Observation.empty())
		return false;
	if (!std::all_of(m_Observation.begin(), m_Observation.end(), [](float value) { return std::isfinite(value); }))
	{
		VN_CORE_ERROR("PolicyRuntime: observation contains non-finite value; skipping control step");
		return false;
	}

	m_Input.assign(m_Observation.begin(), m_Observation.end());
	const std::array<int64_t, 2> shape = { 1, int64_t(m_Input.size()) };
	const bool ran = m_OutputShape.empty()
	                     ? m_Session->Run(m_InputName.c_str(), m_Input.data(), shape.data(), shape.size(), m_OutputName.c_str(), m_Output)
	                     : m_Session->RunPreallocated(m_InputNames, m_Input.data(), shape.data(), shape.size(), m_OutputNames,
	                                                  m_Output.data(), m_OutputShape.data(), m_OutputShape.size());
	if (!ran)
	{
		VN_CORE_ERROR("PolicyRuntime: inference error");
		return false;
	}

	const size_t joints = m_Descriptor.ActuatedJoints.size();
	if (m_Output.size() < joints)
	{
		VN_CORE_ERROR("PolicyRuntime: output size mismatch. expected >= {}, got {}.", joints, m_Output.size());
		m_Loaded = false;
		unloaded = true;
		return false;
	}
	m_Action.assign(joints, 0.0f);
	for (size_t i = 0; i < joints; ++i)
	{
		const float value = m_Output[i];
		if (!std::isfinite(value))
		{
			VN_CORE_ERROR("PolicyRuntime: non-finite action at index {} (setting to 0)", i);
			continue;
		}
		m_Action[i] = std::clamp(value, -ActionLimit, ActionLimit);
	}
	return true;
}

void PolicyRuntime::UpdateTargetsFromAction()
{
	const size_t joints = m_Descriptor.ActuatedJoints.size();
	m_LastAction = m_Action;
	if (m_PDTargets.size() != joints)
		m_PDTargets = m_DefaultPositions;
	m_PDTargets.resize(joints, 0.0f);
	for (size_t i = 0; i < joints; ++i)
	{
		const float defaultPosition = At(m_DefaultPositions, i, 0.0f);
		const float target = std::fmaf(m_Action[i], At(m_ActionScales, i, 1.0f), defaultPosition);
		m_PDTargets[i] = std::isfinite(target) ? target : defaultPosition;
	}
	for (const int32_t k : m_FrozenJointIndices)
	{
		if (k < 0)
			continue;
		if (size_t(k) < m_PDTargets.size())
			m_PDTargets[size_t(k)] = At(m_DefaultPositions, size_t(k), 0.0f);
		if (size_t(k) < m_LastAction.size())
			m_LastAction[size_t(k)] = 0.0f;
	}
}

void PolicyRuntime::ApplyTorques(mjData* data)
{
	const size_t joints = m_Descriptor.ActuatedJoints.size();
	for (size_t i = 0; i < joints; ++i)
	{
		if (i < m_DrivenMask.size() && !m_DrivenMask[i])
			continue;
		const int32_t address = i < m_JointQposAddresses.size() ? m_JointQposAddresses[i] : -1;
		const int32_t dof = i < m_JointDofAddresses.size() ? m_JointDofAddresses[i] : -1;
		if (address < 0 || dof < 0 || address >= m_Model->nq || dof >= m_Model->nv)
			continue;

		const float target = At(m_PDTargets, i, 0.0f), kp = At(m_Kp, i, 0.0f), kd = At(m_Kd, i, 0.0f);
		const float limit = At(m_EffortLimits, i, 0.0f);
		const float q = float(data->qpos[address]), v = float(data->qvel[dof]);
		if (!std::isfinite(q) || !std::isfinite(v) || !std::isfinite(target) || !std::isfinite(kp) || !std::isfinite(kd) || !std::isfinite(limit))
		{
			if (!std::exchange(m_TorqueFaultLogged, true))
				VN_CORE_ERROR("PolicyRuntime: torque fault(non-finite) joint='{}' dof={} qpos={} qvel={} target={} kp={} kd={} lim={}", JointName(i), dof, q, v,
				              target, kp, kd, limit);
			data->qfrc_applied[dof] = 0.0;
			continue;
		}

		float tau = std::fmaf(kp, target - q, -(v * kd));
		if (!std::isfinite(tau))
		{
			if (!std::exchange(m_TorqueFaultLogged, true))
				VN_CORE_ERROR("PolicyRuntime: torque fault(non-finite tau) joint='{}' dof={} qpos={} qvel={} target={} kp={} kd={} lim={} tau={}", JointName(i),
				              dof, q, v, target, kp, kd, limit, tau);
			data->qfrc_applied[dof] = 0.0;
			continue;
		}
		const float threshold = limit > 0.0f ? 5.0f * limit : DefaultFaultThreshold;
		if (std::abs(tau) > threshold && !std::exchange(m_TorqueFaultLogged, true))
			VN_CORE_ERROR("PolicyRuntime: torque fault(extreme tau) joint='{}' dof={} qpos={} qvel={} target={} kp={} kd={} lim={} tau={}", JointName(i), dof, q,
			              v, target, kp, kd, limit, tau);
		const float clamp = limit > 0.0f ? limit : DefaultTorqueLimit;
		data->qfrc_applied[dof] = double(std::clamp(tau, -clamp, clamp));
	}
}

void PolicyRuntime::ZeroAppliedTorques(mjData* data) const
{
	if (!data || data != m_Data || !m_Model)
		return;
	for (size_t i = 0; i < m_JointDofAddresses.size(); ++i)
	{
		const int32_t dof = m_JointDofAddresses[i];
		const bool driven = i >= m_DrivenMask.size() || m_DrivenMask[i];
		if (driven && dof >= 0 && dof < m_Model->nv)
			data->qfrc_applied[dof] = 0.0;
	}
}

void PolicyRuntime::SetDrivenJointMask(const std::unordered_set<std::string>& names)
{
	const size_t joints = m_Descriptor.ActuatedJoints.size();
	std::vector<bool> previous = m_DrivenMask;
	previous.resize(joints, false);

	m_DrivenMask.assign(joints, names.empty());
	if (!names.empty())
	{
		for (size_t i = 0; i < joints; ++i)
			m_DrivenMask[i] = names.contains(m_Descriptor.ActuatedJoints[i]);
	}
	m_DrivenJointIds.clear();
	for (size_t i = 0; i < joints && i < m_JointIds.size(); ++i)
	{
		if (m_DrivenMask[i] && m_JointIds[i] >= 0)
			m_DrivenJointIds.insert(m_JointIds[i]);
	}

	if (!m_Model || !m_Data || m_PDTargets.size() != joints || m_JointQposAddresses.size() != joints)
		return;
	for (size_t i = 0; i < joints; ++i)
	{
		const int32_t address = m_JointQposAddresses[i];
		if (!m_DrivenMask[i] || previous[i] || address < 0 || address >= m_Model->nq)
			continue;
		// A joint handed over mid-run starts from where it is: no torque jump.
		m_PDTargets[i] = float(m_Data->qpos[address]);
		if (i < m_LastAction.size())
			m_LastAction[i] = 0.0f;
	}
}

void PolicyRuntime::SetGainOverrides(const std::unordered_map<std::string, GainOverride>& overrides)
{
	const size_t joints = m_Descriptor.ActuatedJoints.size();
	if (overrides.empty() || joints == 0)
		return;
	auto write = [](std::vector<float>& table, size_t i, float value) {
		if (std::isfinite(value) && i < table.size())
			table[i] = value;
	};
	for (size_t i = 0; i < joints; ++i)
	{
		const auto entry = overrides.find(m_Descriptor.ActuatedJoints[i]);
		if (entry == overrides.end())
			continue;
		write(m_Kp, i, entry->second.Kp);
		write(m_Kd, i, entry->second.Kd);
		write(m_EffortLimits, i, entry->second.Effort);
		write(m_ActionScales, i, entry->second.ActionScale);
		write(m_DefaultPositions, i, entry->second.DefaultPos);
	}
}

void PolicyRuntime::ClearGainOverrides()
{
	ComputePDGains();
	FinalizeJointConfigFromMaps();
}

bool PolicyRuntime::SetExternalAction(const std::vector<float>& values, bool keep)
{
	const size_t joints = m_Descriptor.ActuatedJoints.size();
	if (joints == 0 || values.size() != joints)
		return false;
	m_ExternalAction = values;
	m_ExternalActionActive = true;
	m_ExternalActionKept = keep;
	return true;
}

void PolicyRuntime::ClearExternalAction()
{
	m_ExternalActionActive = false;
	m_ExternalActionKept = false;
}

bool PolicyRuntime::SetCommandFloatById(uint32_t id, float value)
{
	if (id == 0 || id > m_CommandNames.size())
		return false;
	m_Commands.SetFloatExact(m_CommandNames[id - 1], value);
	return true;
}

bool PolicyRuntime::SetCommandBoolById(uint32_t id, bool value)
{
	if (id == 0 || id > m_CommandNames.size())
		return false;
	m_Commands.SetBoolExact(m_CommandNames[id - 1], value);
	return true;
}

float PolicyRuntime::GetCommandFloatById(uint32_t id, float def) const
{
	return id == 0 || id > m_CommandNames.size() ? def : m_Commands.GetFloat(m_CommandNames[id - 1], def);
}

bool PolicyRuntime::GetCommandBoolById(uint32_t id, bool def) const
{
	return id == 0 || id > m_CommandNames.size() ? def : m_Commands.GetBool(m_CommandNames[id - 1], def);
}

void PolicyRuntime::ReseedPDTargetsFromCurrentQpos()
{
	const size_t joints = m_Descriptor.ActuatedJoints.size();
	if (!m_Loaded || !m_Model || !m_Data || m_PDTargets.size() != joints || m_JointQposAddresses.size() != joints)
		return;
	ClearExternalAction();
	m_LastAction.resize(joints);
	for (size_t i = 0; i < joints; ++i)
	{
		m_LastAction[i] = 0.0f;
		const bool driven = i >= m_DrivenMask.size() || m_DrivenMask[i];
		const int32_t address = m_JointQposAddresses[i];
		if (driven && address >= 0 && address < m_Model->nq)
			m_PDTargets[i] = float(m_Data->qpos[address]);
	}
	m_StepsSinceTick = 0;
	m_SettleTicksRemaining = m_Overlay ? 0 : m_SettleTicks;
}

bool PolicyRuntime::Process(float)
{
	if (!m_Model || !m_Data)
		return false;
	m_Commands.SetFloatExact("SetVx", std::clamp(m_Commands.GetFloat("SetVx", 0.0f), -2.0f, 2.0f));
	m_Commands.SetFloatExact("SetVy", std::clamp(m_Commands.GetFloat("SetVy", 0.0f), -2.0f, 2.0f));
	m_Commands.SetFloatExact("SetYawRate", std::clamp(m_Commands.GetFloat("SetYawRate", 0.0f), -1.0f, 1.0f));
	return m_Loaded;
}

bool PolicyRuntime::ControlsJointName(std::string_view name) const
{
	if (name.empty())
		return false;
	return std::find(m_Descriptor.ActuatedJoints.begin(), m_Descriptor.ActuatedJoints.end(), name) != m_Descriptor.ActuatedJoints.end();
}

float PolicyRuntime::GetBaseX() const
{
	return HasFreeBase() ? float(m_Data->qpos[m_BaseQposAddress]) : 0.0f;
}

float PolicyRuntime::GetBaseY() const
{
	return HasFreeBase() ? float(m_Data->qpos[m_BaseQposAddress + 1]) : 0.0f;
}

float PolicyRuntime::GetBaseYaw() const
{
	if (!HasFreeBase())
		return 0.0f;
	const mjtNum* q = m_Data->qpos + m_BaseQposAddress + 3;
	const float w = float(q[0]), x = float(q[1]), y = float(q[2]), z = float(q[3]);
	return std::atan2(2.0f * (w * z + x * y), 1.0f - 2.0f * (y * y + z * z));
}

float PolicyRuntime::GetBaseXVn() const
{
	return -GetBaseX();
}

float PolicyRuntime::GetBaseZVn() const
{
	return GetBaseY();
}

float PolicyRuntime::GetBaseYawVn() const
{
	// Unbound, the engine's yaw of a base that faces MuJoCo's +X; a robot fixed to the world has
	// no base pose to report at all.
	if (!m_Data)
		return HalfPi;
	return m_HasFreeBase ? GetBaseYaw() + HalfPi : 0.0f;
}

} // namespace Vorna::Policy
