#include "Vorna/Policy/RobotEnv.h"

#include "Vorna/Editor/EditorAppLog.h"
#include "Vorna/Physics/Mujoco/MujocoSceneInstance.h"
#include "Vorna/Policy/RobotAgent.h"
#include "Vorna/Scene/Scene.h"

#include <mujoco/mujoco.h>

#include <algorithm>

namespace Vorna {

namespace {

// A quarter turn about MuJoCo's up axis (Z), applied to root orientations only.
const glm::quat s_QuarterTurnZ(0.70710677f, 0.0f, 0.0f, 0.70710677f);

// What one call skipped, logged as one line when the call ends so a bad script cannot flood the
// console every step.
class SkipLog
{
public:
	explicit SkipLog(const char* call) : m_Call(call) {}
	~SkipLog()
	{
		if (m_Count == 1)
			EditorAppLog::Error("{}: {}", m_Call, m_First);
		else if (m_Count > 1)
			EditorAppLog::Error("{}: {} (and {} more skipped)", m_Call, m_First, m_Count - 1);
	}
	SkipLog(const SkipLog&) = delete;
	SkipLog& operator=(const SkipLog&) = delete;

	template<typename... Args>
	void Add(fmt::format_string<Args...> format, Args&&... args)
	{
		if (m_Count++ == 0)
			m_First = fmt::format(format, std::forward<Args>(args)...);
	}

private:
	const char* m_Call;
	std::string m_First;
	int m_Count = 0;
};

bool InRange(int64_t value, int64_t size)
{
	return value >= 0 && value < size;
}

// The quaternion normalised with a non-negative w; the identity for a zero one.
glm::quat CanonicalRotation(const glm::quat& q)
{
	const float lengthSquared = glm::dot(q, q);
	if (lengthSquared == 0.0f)
		return glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
	const glm::quat unit = q / std::sqrt(lengthSquared);
	return unit.w < 0.0f ? -unit : unit;
}

void WriteRoot(const MujocoSceneInstance& instance, const RobotAgentState& state, int a, int d)
{
	mjData* data = instance.GetData();
	const glm::quat& axis = instance.GetAxisVnToMj();
	const glm::vec3 position = axis * (state.Position - instance.GetSimulationOffset());
	const glm::quat rotation = s_QuarterTurnZ * axis * CanonicalRotation(state.Rotation);
	const glm::vec3 linear = axis * state.LinearVelocity;
	const glm::vec3 angular = glm::conjugate(rotation) * (axis * state.AngularVelocity);
	for (int i = 0; i < 3; ++i)
	{
		data->qpos[a + i] = double(position[i]);
		data->qvel[d + i] = double(linear[i]);
		data->qvel[d + 3 + i] = double(angular[i]);
	}
	data->qpos[a + 3] = double(rotation.w);
	data->qpos[a + 4] = double(rotation.x);
	data->qpos[a + 5] = double(rotation.y);
	data->qpos[a + 6] = double(rotation.z);
}

void WriteJoints(const MujocoSceneInstance& instance, const RobotAgent& agent, const RobotAgentState& state, SkipLog& skips)
{
	const mjModel* model = instance.GetModel();
	mjData* data = instance.GetData();
	const size_t count = std::min({ state.JointPositions.size(), state.JointVelocities.size(), agent.m_QposAddresses.size() });
	for (size_t i = 0; i < count; ++i)
	{
		const int32_t p = agent.m_QposAddresses[i];
		// The lists are meant to be parallel; a joint without a dof address is not written.
		const int32_t v = i < agent.m_DofAddresses.size() ? agent.m_DofAddresses[i] : -1;
		if (!InRange(p, model->nq))
		{
			skips.Add("Invalid qpos address {} for joint {} (nq={})", p, i, model->nq);
			continue;
		}
		if (!InRange(v, model->nv))
		{
			skips.Add("Invalid qvel address {} for joint {} (nv={})", v, i, model->nv);
			continue;
		}
		data->qpos[p] = double(state.JointPositions[i]);
		data->qvel[v] = double(state.JointVelocities[i]);
		if (i < agent.m_ActuatorIds.size() && InRange(agent.m_ActuatorIds[i], model->nu))
			data->ctrl[agent.m_ActuatorIds[i]] = double(state.JointPositions[i]);
	}
}

bool ResetOneAgent(const std::vector<Ref<RobotAgent>>& agents, const MujocoSceneInstance* instance, const RobotAgentState& state, int32_t index, SkipLog& skips)
{
	if (!instance || !instance->IsCompiled())
	{
		skips.Add("MuJoCo data or model is null.");
		return false;
	}
	if (!InRange(index, int64_t(agents.size())) || !agents[size_t(index)])
	{
		skips.Add("Invalid agent index {}", index);
		return false;
	}
	const RobotAgent& agent = *agents[size_t(index)];
	const mjModel* model = instance->GetModel();
	if (!InRange(agent.m_FreeJointId, model->njnt))
	{
		skips.Add("Invalid free joint ID {} (njnt={})", agent.m_FreeJointId, model->njnt);
		return false;
	}
	const int a = model->jnt_qposadr[agent.m_FreeJointId];
	const int d = model->jnt_dofadr[agent.m_FreeJointId];
	if (a < 0 || a + 6 >= model->nq)
	{
		skips.Add("Invalid free joint qpos address {} (nq={})", a, model->nq);
		return false;
	}
	if (d < 0 || d + 5 >= model->nv)
	{
		skips.Add("Invalid free joint dof address {} (nv={})", d, model->nv);
		return false;
	}
	WriteRoot(*instance, state, a, d);
	WriteJoints(*instance, agent, state, skips);
	return true;
}

glm::vec3 Vec3Record(std::span<const float> values, size_t record)
{
	return glm::vec3(values[record * 3], values[record * 3 + 1], values[record * 3 + 2]);
}

// Agent e's state from the arrays; false when the arrays hold no full record or slice for it.
bool StateFromArrays(const RobotResetArrays& arrays, int32_t e, RobotAgentState& state)
{
	const size_t record = size_t(e);
	if (arrays.Positions.size() < (record + 1) * 3 || arrays.Rotations.size() < (record + 1) * 4 || arrays.LinearVelocities.size() < (record + 1) * 3 ||
	    arrays.AngularVelocities.size() < (record + 1) * 3 || arrays.JointCounts.size() <= record || arrays.JointOffsets.size() <= record)
		return false;
	const int64_t offset = arrays.JointOffsets[record];
	const int64_t count = arrays.JointCounts[record];
	if (offset < 0 || count < 0 || offset + count > int64_t(arrays.JointPositions.size()) || offset + count > int64_t(arrays.JointVelocities.size()))
		return false;
	state.Position = Vec3Record(arrays.Positions, record);
	const float* r = &arrays.Rotations[record * 4];
	state.Rotation = glm::quat(r[3], r[0], r[1], r[2]);
	state.LinearVelocity = Vec3Record(arrays.LinearVelocities, record);
	state.AngularVelocity = Vec3Record(arrays.AngularVelocities, record);
	state.JointPositions = arrays.JointPositions.subspan(size_t(offset), size_t(count));
	state.JointVelocities = arrays.JointVelocities.subspan(size_t(offset), size_t(count));
	return true;
}

} // namespace

void RobotEnv::RegisterAgent(int32_t index, Ref<RobotAgent> agent)
{
	if (index < 0)
	{
		EditorAppLog::Error("RobotEnv::RegisterAgent: Invalid agent index {}", index);
		return;
	}
	if (size_t(index) >= m_Agents.size())
		m_Agents.resize(size_t(index) + 1);
	m_Agents[size_t(index)] = std::move(agent);
}

void RobotEnv::Reset(const Ref<MujocoSceneInstance>& instance, const Ref<Scene>& scene, const RobotResetArrays& arrays, int32_t agentCount,
                     const std::vector<int32_t>* agentIds)
{
	SkipLog skips("RobotEnv::Reset");
	std::vector<int32_t> chosen;
	if (agentIds && !agentIds->empty())
	{
		for (const int32_t id : *agentIds)
		{
			if (id >= 0 && id < agentCount && size_t(id) < m_Agents.size())
				chosen.push_back(id);
			else
				skips.Add("Invalid agent index {}", id);
		}
	}
	else
	{
		for (int32_t e = 0; e < agentCount && size_t(e) < m_Agents.size(); ++e)
			chosen.push_back(e);
	}

	for (const int32_t e : chosen)
	{
		RobotAgentState state;
		if (!StateFromArrays(arrays, e, state))
		{
			skips.Add("the reset arrays hold no full record for agent {}", e);
			continue;
		}
		ResetOneAgent(m_Agents, instance.Raw(), state, e, skips);
	}

	if (!instance || !instance->IsCompiled())
		return;
	instance->ActivateControls();
	instance->ForwardUpdate();
	if (scene)
		instance->SyncTransforms(scene);
}

bool RobotEnv::ResetAgent(const Ref<MujocoSceneInstance>& instance, const RobotAgentState& state, int32_t agentIndex)
{
	SkipLog skips("RobotEnv::ResetAgent");
	return ResetOneAgent(m_Agents, instance.Raw(), state, agentIndex, skips);
}

void RobotEnv::ApplyControls(const Ref<MujocoSceneInstance>& instance, std::span<const int32_t> actuatorIds, std::span<const float> values)
{
	if (actuatorIds.empty() || values.empty() || !instance)
	{
		EditorAppLog::Error("RobotEnv::ApplyControls: Invalid parameters provided.");
		return;
	}
	if (!instance->IsCompiled())
	{
		EditorAppLog::Error("RobotEnv::ApplyControls: MuJoCo data or model is null.");
		return;
	}
	const mjModel* model = instance->GetModel();
	mjData* data = instance->GetData();
	SkipLog skips("RobotEnv::ApplyControls");
	for (size_t i = 0; i < std::min(actuatorIds.size(), values.size()); ++i)
	{
		const int32_t k = actuatorIds[i];
		if (!InRange(k, model->nu))
		{
			skips.Add("Invalid actuator id {} (nu={})", k, model->nu);
			continue;
		}
		double value = double(values[i]);
		if (model->actuator_ctrllimited[k])
			value = std::clamp(value, model->actuator_ctrlrange[2 * k], model->actuator_ctrlrange[2 * k + 1]);
		data->ctrl[k] = value;
	}
}

} // namespace Vorna
