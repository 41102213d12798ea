// Loading a policy onto a robot: descriptor, model configuration, the shared ONNX session, and the
// joint set-up that follows (mapping, gains, armature, freezing, pose repair, timing).
#include "Vorna/Policy/PolicyRuntime.h"

#include "Vorna/Core/Log.h"
#include "Vorna/OnnxBridge/Session.h"

#include <mujoco/mujoco.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <filesystem>

namespace Vorna::Policy {

namespace {

constexpr float DefaultTimestep = 0.005f;

bool CudaRequestedByEnvironment()
{
	const char* value = std::getenv("VN_POLICY_USE_CUDA");
	if (!value)
		return false;
	std::string lowered(value);
	std::transform(lowered.begin(), lowered.end(), lowered.begin(), [](unsigned char c) { return char(std::tolower(c)); });
	return lowered == "1" || lowered == "on" || lowered == "yes" || lowered == "true";
}

// The observation width the descriptor's layout produces for N joints.
int64_t LayoutWidth(const PolicyDescriptor& descriptor, int64_t joints)
{
	int64_t width = 0;
	for (const ObsField& field : descriptor.Observation)
	{
		switch (field.Type)
		{
		case ObsFieldType::BaseLinVelBase:
		case ObsFieldType::BaseAngVelBase:
		case ObsFieldType::ProjectedGravity: width += 3; break;
		case ObsFieldType::JointPosRel:
		case ObsFieldType::JointVel:
		case ObsFieldType::LastAction: width += joints; break;
		case ObsFieldType::Command: width += int64_t(field.Names.size()); break;
		case ObsFieldType::BasePosZ:
		case ObsFieldType::Const: width += 1; break;
		}
	}
	return width;
}

float ValueOr(const std::unordered_map<std::string, float>& map, const std::string& name, float fallback)
{
	const auto it = map.find(name);
	return it != map.end() ? it->second : fallback;
}

bool ContainsArmName(const std::string& name)
{
	for (const char* part : { "shoulder_pitch", "shoulder_roll", "shoulder_yaw", "elbow", "wrist_roll", "wrist_pitch", "wrist_yaw" })
	{
		if (name.find(part) != std::string::npos)
			return true;
	}
	return false;
}

} // namespace

PolicyRuntime::PolicyRuntime() = default;
PolicyRuntime::~PolicyRuntime() = default;

void PolicyRuntime::SetModel(mjModel* model, mjData* data)
{
	m_Model = model;
	m_Data = data;
}

void PolicyRuntime::RequestPolicy(std::string_view id)
{
	m_RequestedPolicyId = std::string(id);
	m_Loaded = false;
}

void PolicyRuntime::Unload()
{
	m_RequestedPolicyId.clear();
	m_LoadedPolicyId.clear();
	m_Descriptor.ModelPath.clear();
	m_Session = nullptr;
	m_Loaded = false;
}

bool PolicyRuntime::EnsurePolicyLoaded()
{
	if (m_RequestedPolicyId.empty())
	{
		m_LoadedPolicyId.clear();
		m_Descriptor.ModelPath.clear();
		m_Session = nullptr;
		m_Loaded = false;
		return false;
	}
	if (m_RequestedPolicyId == m_LoadedPolicyId && m_Session)
		return true;

	m_Descriptor = PolicyDescriptor();
	if (!LoadPolicyDescriptor(m_RequestedPolicyId, m_Descriptor))
		return false;
	if (!m_Descriptor.ModelConfigPath.empty() && std::filesystem::exists(m_Descriptor.ModelConfigPath) &&
	    !LoadModelConfig(m_Descriptor.ModelConfigPath, m_Descriptor))
		return false;
	if (m_Descriptor.ActuatedJoints.empty())
	{
		VN_CORE_ERROR("PolicyRuntime: no joints configured for policy '{}'. Provide 'joints.actuated' or a valid model_config.", m_RequestedPolicyId);
		return false;
	}

	m_LoadedPolicyId = m_Descriptor.Id;
	m_Commands.SetAliases(m_Descriptor.Aliases);
	m_CommandNames.clear();
	const auto command = std::find_if(m_Descriptor.Observation.begin(), m_Descriptor.Observation.end(),
	                                  [](const ObsField& field) { return field.Type == ObsFieldType::Command; });
	if (command != m_Descriptor.Observation.end())
		m_CommandNames = command->Names;

	FinalizeJointConfigFromMaps();
	if (LoadOnnxSession())
		return true;
	// A runtime without a usable session must not look loaded to the shortcut above.
	m_Session = nullptr;
	return false;
}

bool PolicyRuntime::LoadOnnxSession()
{
	std::error_code error;
	if (m_Descriptor.ModelPath.empty() || !std::filesystem::is_regular_file(m_Descriptor.ModelPath, error))
	{
		VN_CORE_ERROR("PolicyRuntime: primary ONNX model missing for policy '{}' (expected under '{}')", m_LoadedPolicyId, m_Descriptor.BaseDir.string());
		return false;
	}
	m_Session = nullptr;
	if (!m_SessionCache)
	{
		VN_CORE_ERROR("PolicyRuntime: no session cache bound; cannot load policy '{}'", m_LoadedPolicyId);
		return false;
	}

	const std::string key = m_Descriptor.ModelPath.string();
	if (const auto cached = m_SessionCache->find(key); cached != m_SessionCache->end() && cached->second && cached->second->IsValid())
	{
		m_Session = cached->second.get();
	}
	else
	{
		OnnxBridge::SessionConfig config;
		config.IntraOpThreads = 1;
		config.Deterministic = false;
		config.UseCuda = CudaRequestedByEnvironment();
		config.CudaDeviceId = 0;
		auto session = std::make_unique<OnnxBridge::Session>();
		if (!session->Load(m_Descriptor.ModelPath, config))
		{
			VN_CORE_ERROR("PolicyRuntime: ONNX Runtime error loading policy '{}'", m_LoadedPolicyId);
			return false;
		}
		m_Session = session.get();
		(*m_SessionCache)[key] = std::move(session);
	}

	const OnnxBridge::TensorInfo input = m_Session->GetInputInfo(0);
	const OnnxBridge::TensorInfo output = m_Session->GetOutputInfo(0);
	m_InputName = input.Name.empty() ? "observation" : input.Name;
	m_OutputName = output.Name.empty() ? "action" : output.Name;
	m_InputNames = { m_InputName.c_str() };
	m_OutputNames = { m_OutputName.c_str() };
	m_OutputShape = output.Shape;
	if (!m_OutputShape.empty() && m_OutputShape[0] < 0)
		m_OutputShape[0] = 1; // one observation per run
	size_t outputCount = 1;
	for (const int64_t dimension : m_OutputShape)
		outputCount = dimension > 0 ? outputCount * size_t(dimension) : 0;
	if (m_OutputShape.empty() || outputCount == 0)
		m_OutputShape.clear();
	else
		m_Output.assign(outputCount, 0.0f);

	const int64_t expected = input.Shape.size() >= 2 ? input.Shape[1] : -1;
	const int64_t joints = int64_t(m_Descriptor.ActuatedJoints.size());
	const int64_t produced = LayoutWidth(m_Descriptor, joints);
	VN_CORE_INFO("PolicyRuntime: policy '{}' ONNX model expects {} input dims, descriptor observation spec produces {} dims (joints={})", m_LoadedPolicyId,
	             expected, produced, joints);
	if (expected >= 1 && expected != produced)
	{
		// Every run would be refused by ONNX Runtime or, worse, read the wrong values: no load.
		VN_CORE_ERROR("PolicyRuntime: OBSERVATION DIMENSION MISMATCH for policy '{}': ONNX model expects {} dims but descriptor spec produces {} dims. "
		              "Policy will produce incorrect behavior!",
		              m_LoadedPolicyId, expected, produced);
		m_Session = nullptr;
		return false;
	}
	return true;
}

void PolicyRuntime::FinalizeJointConfigFromMaps()
{
	const size_t joints = m_Descriptor.ActuatedJoints.size();
	if (joints == 0)
		return;
	m_DefaultPositions.assign(joints, 0.0f);
	m_ActionScales.assign(joints, 1.0f);
	for (size_t i = 0; i < joints; ++i)
	{
		const std::string& name = m_Descriptor.ActuatedJoints[i];
		m_DefaultPositions[i] = ValueOr(m_Descriptor.DefaultPos, name, 0.0f);
		m_ActionScales[i] = ValueOr(m_Descriptor.ActionScales, name, 1.0f);
	}
}

void PolicyRuntime::ComputePDGains()
{
	const size_t joints = m_Descriptor.ActuatedJoints.size();
	m_Kp.assign(joints, m_Descriptor.KpDefault);
	m_Kd.assign(joints, m_Descriptor.KdDefault);
	m_EffortLimits.assign(joints, m_Descriptor.EffortDefault);
	m_Armature.assign(joints, m_Descriptor.ArmatureDefault);
	for (size_t i = 0; i < joints; ++i)
	{
		const std::string& name = m_Descriptor.ActuatedJoints[i];
		m_Kp[i] = ValueOr(m_Descriptor.Kp, name, m_Kp[i]);
		m_Kd[i] = ValueOr(m_Descriptor.Kd, name, m_Kd[i]);
		m_EffortLimits[i] = ValueOr(m_Descriptor.Effort, name, m_EffortLimits[i]);
		m_Armature[i] = ValueOr(m_Descriptor.Armature, name, m_Armature[i]);
	}
}

void PolicyRuntime::BuildMappings()
{
	const size_t joints = m_Descriptor.ActuatedJoints.size();
	if (!m_Model || joints == 0)
		return;

	m_BaseQposAddress = 0;
	m_BaseDofAddress = 0;
	m_HasFreeBase = false;
	for (int joint = 0; joint < m_Model->njnt; ++joint)
	{
		if (m_Model->jnt_type[joint] == mjJNT_FREE)
		{
			m_BaseQposAddress = m_Model->jnt_qposadr[joint];
			m_BaseDofAddress = m_Model->jnt_dofadr[joint];
			m_HasFreeBase = true;
			break;
		}
	}

	m_JointQposAddresses.assign(joints, -1);
	m_JointDofAddresses.assign(joints, -1);
	m_JointIds.assign(joints, -1);
	m_DrivenJointIds.clear();
	m_DrivenMask.assign(joints, true);

	std::unordered_map<std::string, size_t> indexByName;
	for (size_t i = 0; i < joints; ++i)
		indexByName[m_Descriptor.ActuatedJoints[i]] = i;

	for (size_t i = 0; i < joints; ++i)
	{
		const std::string& name = m_Descriptor.ActuatedJoints[i];
		const int id = mj_name2id(m_Model, mjOBJ_JOINT, name.c_str());
		if (id < 0)
		{
			VN_CORE_ERROR("PolicyRuntime: could not find joint '{}' in MuJoCo model.", name);
			continue;
		}
		m_JointQposAddresses[i] = m_Model->jnt_qposadr[id];
		m_JointDofAddresses[i] = m_Model->jnt_dofadr[id];
		m_JointIds[i] = id;
		m_DrivenJointIds.insert(id);
	}

	if (m_Descriptor.FreezeJoints.empty() && m_Descriptor.FreezeArms)
	{
		for (const std::string& name : m_Descriptor.ActuatedJoints)
		{
			if (ContainsArmName(name))
				m_Descriptor.FreezeJoints.push_back(name);
		}
	}

	m_FrozenJointIndices.clear();
	for (const std::string& name : m_Descriptor.FreezeJoints)
	{
		if (const auto it = indexByName.find(name); it != indexByName.end())
			m_FrozenJointIndices.push_back(int32_t(it->second));
	}
	if (!m_FrozenJointIndices.empty())
		VN_CORE_INFO("PolicyRuntime: freezing {} joints (indices: {}..{})", m_FrozenJointIndices.size(), m_FrozenJointIndices.front(),
		             m_FrozenJointIndices.back());
}

void PolicyRuntime::ApplyArmatureTuning()
{
	if (!m_Model)
		return;
	if (m_Descriptor.Armature.empty() && m_Descriptor.ArmatureDefault < 0.0f)
	{
		VN_CORE_WARN("PolicyRuntime: no armature values in descriptor (joints will use XML defaults)");
		return;
	}
	const size_t joints = m_Descriptor.ActuatedJoints.size();
	size_t applied = 0;
	for (size_t i = 0; i < joints && i < m_JointDofAddresses.size(); ++i)
	{
		const int32_t dof = m_JointDofAddresses[i];
		if (dof < 0 || dof >= m_Model->nv)
			continue;
		const float value = i < m_Armature.size() ? m_Armature[i] : m_Descriptor.ArmatureDefault;
		if (value >= 0.0f)
		{
			m_Model->dof_armature[dof] = value;
			++applied;
		}
	}
	VN_CORE_INFO("PolicyRuntime: applied armature tuning to {} of {} joints", applied, joints);
}

void PolicyRuntime::InitializeBasePoseIfInvalid()
{
	if (!m_Model || !m_Data || m_BaseQposAddress < 0 || m_BaseDofAddress < 0 || m_BaseQposAddress + 6 >= m_Model->nq ||
	    m_BaseDofAddress + 5 >= m_Model->nv)
		return;

	const int32_t a = m_BaseQposAddress, b = m_BaseDofAddress;
	const mjtNum* defaults = m_Model->nkey > 0 ? m_Model->key_qpos : m_Model->qpos0;
	const float z = float(m_Data->qpos[a + 2]);
	const float q[4] = { float(m_Data->qpos[a + 3]), float(m_Data->qpos[a + 4]), float(m_Data->qpos[a + 5]), float(m_Data->qpos[a + 6]) };
	const float defaultZ = float(defaults[a + 2]);
	const float norm2 = q[0] * q[0] + q[1] * q[1] + q[2] * q[2] + q[3] * q[3];
	const bool finite = std::isfinite(z) && std::isfinite(q[0]) && std::isfinite(q[1]) && std::isfinite(q[2]) && std::isfinite(q[3]) && std::isfinite(norm2);
	if (finite && std::abs(norm2 - 1.0f) <= 0.2f && z >= std::max(0.5f * std::abs(defaultZ), 0.1f))
		return;

	const float appliedZ = defaultZ < 0.25f ? 0.76f : defaultZ;
	m_Data->qpos[a] = defaults[a];
	m_Data->qpos[a + 1] = defaults[a + 1];
	m_Data->qpos[a + 2] = appliedZ;
	mjtNum quat[4] = { defaults[a + 3], defaults[a + 4], defaults[a + 5], defaults[a + 6] };
	const mjtNum quatNorm2 = quat[0] * quat[0] + quat[1] * quat[1] + quat[2] * quat[2] + quat[3] * quat[3];
	if (!std::isfinite(quatNorm2) || quatNorm2 < 1e-6)
	{
		quat[0] = 1.0;
		quat[1] = quat[2] = quat[3] = 0.0;
	}
	std::copy_n(quat, 4, m_Data->qpos + a + 3);
	std::fill_n(m_Data->qvel + b, 6, mjtNum(0));
	VN_CORE_INFO("PolicyRuntime: initialized base pose from defaults (z={} default_z={} applied_z={}).", z, defaultZ, appliedZ);
}

void PolicyRuntime::InitializePoseIfUninitialized()
{
	if (!m_Model || !m_Data)
		return;
	InitializeBasePoseIfInvalid();

	const size_t joints = m_Descriptor.ActuatedJoints.size();
	size_t nearZero = 0;
	for (size_t i = 0; i < joints && i < m_JointQposAddresses.size(); ++i)
	{
		const int32_t address = m_JointQposAddresses[i];
		if (address >= 0 && address < m_Model->nq && std::abs(float(m_Data->qpos[address])) < 1e-4f)
			++nearZero;
	}
	if (nearZero < size_t(std::ceil(0.9 * double(joints))))
		return;

	for (size_t i = 0; i < joints && i < m_JointQposAddresses.size(); ++i)
	{
		const int32_t address = m_JointQposAddresses[i];
		if (address >= 0 && address < m_Model->nq && i < m_DefaultPositions.size())
			m_Data->qpos[address] = m_DefaultPositions[i];
		const int32_t dof = i < m_JointDofAddresses.size() ? m_JointDofAddresses[i] : -1;
		if (dof >= 0 && dof < m_Model->nv)
			m_Data->qvel[dof] = 0.0;
	}
	mj_forward(m_Model, m_Data);
	VN_CORE_INFO("PolicyRuntime: initialized joints to default pose (scene joint qpos were ~0).");
}

void PolicyRuntime::SetDecimation(int32_t decimation)
{
	m_Decimation = decimation < 2 ? 1 : decimation;
	if (m_Model)
		m_ControlPeriod = float(m_Decimation) * float(m_Model->opt.timestep);
}

void PolicyRuntime::OnPolicyLoaded()
{
	FinalizeJointConfigFromMaps();
	BuildMappings();
	ComputePDGains();

	const std::string& name = m_LoadedPolicyId.empty() ? m_RequestedPolicyId : m_LoadedPolicyId;
	if (m_Overlay)
	{
		VN_CORE_INFO("PolicyRuntime::OnPolicyLoaded OVERLAY path for policy='{}'", name);
	}
	else
	{
		VN_CORE_WARN("PolicyRuntime::OnPolicyLoaded NON-OVERLAY path for policy='{}' this={}", name, static_cast<const void*>(this));
		ApplyArmatureTuning();
		InitializePoseIfUninitialized();
	}

	if (m_Model && m_Data && !m_Overlay)
	{
		for (const int32_t k : m_FrozenJointIndices)
		{
			if (k < 0 || size_t(k) >= m_JointQposAddresses.size() || size_t(k) >= m_DefaultPositions.size())
				continue;
			const int32_t address = m_JointQposAddresses[size_t(k)];
			if (address >= 0 && address < m_Model->nq)
				m_Data->qpos[address] = m_DefaultPositions[size_t(k)];
		}
		std::fill_n(m_Data->qvel, m_Model->nv, mjtNum(0));
		std::fill_n(m_Data->qfrc_applied, m_Model->nv, mjtNum(0));
		mj_forward(m_Model, m_Data);
	}

	const float timestep = m_Model ? float(m_Model->opt.timestep) : DefaultTimestep;
	m_ControlPeriod = timestep * float(m_Decimation);
	m_StepsSinceTick = 0;
	m_SettleTicks = m_Descriptor.SettleControlTicks;
	m_SettleTicksRemaining = m_Overlay ? 0 : m_SettleTicks;
	m_TorqueFaultLogged = false;

	const size_t joints = m_Descriptor.ActuatedJoints.size();
	m_LastAction.assign(joints, 0.0f);
	m_Action.assign(joints, 0.0f);
	if (m_Overlay && m_Model && m_Data)
	{
		m_PDTargets.assign(joints, 0.0f);
		for (size_t i = 0; i < joints; ++i)
		{
			const int32_t address = i < m_JointQposAddresses.size() ? m_JointQposAddresses[i] : -1;
			if (address >= 0 && address < m_Model->nq)
				m_PDTargets[i] = float(m_Data->qpos[address]);
			else
				m_PDTargets[i] = i < m_DefaultPositions.size() ? m_DefaultPositions[i] : 0.0f;
		}
	}
	else
	{
		m_PDTargets = m_DefaultPositions;
	}
	m_Loaded = true;
}

} // namespace Vorna::Policy
