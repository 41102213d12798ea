#include "Vorna/Script/ScriptGlue/RobotEnvCalls.h"

#include "Vorna/Physics/Mujoco/MujocoSceneInstance.h"
#include "Vorna/Policy/RobotAgent.h"
#include "Vorna/Policy/RobotEnv.h"
#include "Vorna/Policy/RobotManager.h"
#include "Vorna/Scene/EntityTemplates.h"
#include "Vorna/Scene/MujocoComponents.h"
#include "Vorna/Scene/Scene.h"
#include "Vorna/Script/ScriptGlue/InternalCallsHelpers.h"
#include "Vorna/Script/ScriptGlue/RobotManagerHandle.h"

#include <fmt/format.h>
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>
#include <mujoco/mujoco.h>

#include <algorithm>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace Vorna::InternalCalls {

namespace {

using InternalCallsHelpers::ReportCallError;

static_assert(sizeof(glm::vec3) == 3 * sizeof(float), "a vector record is three packed floats");
static_assert(sizeof(glm::quat) == 4 * sizeof(float), "a rotation record is four packed floats, x, y, z, w");

// The live simulation and the environment a call works on.
struct EnvTarget
{
	Scene* OwnerScene = nullptr;
	MujocoSceneInstance* Instance = nullptr;
	RobotEnv* Env = nullptr;
};

std::optional<EnvTarget> ResolveTarget(std::string_view call, uint64_t entityID, void* manager)
{
	Entity entity = InternalCallsHelpers::ResolveEntity(call, entityID);
	if (!entity)
		return std::nullopt;
	const auto* component = entity.TryGetComponent<MujocoSceneComponent>();
	if (!component)
	{
		ReportCallError(call, entityID, "the entity has no MujocoSceneComponent");
		return std::nullopt;
	}
	const RobotManager* robots = ResolveRobotManager(call, manager);
	if (!robots)
		return std::nullopt;
	if (!component->Instance || !component->Instance->IsCompiled())
	{
		ReportCallError(call, entityID, "the MuJoCo scene has no live simulation");
		return std::nullopt;
	}
	if (!robots->GetEnv())
	{
		ReportCallError(call, entityID, "the robot manager has no environment yet (RobotManager_Setup)");
		return std::nullopt;
	}
	return EnvTarget { entity.GetScene(), component->Instance.Raw(), robots->GetEnv() };
}

// The elements of an array a script passed; none for a negative count or a count without elements.
template<typename T>
std::optional<std::span<const T>> Elements(const Tessel::Array<T>& array)
{
	if (array.m_Length < 0 || (array.m_Length > 0 && !array.m_Elements))
		return std::nullopt;
	return std::span<const T>(array.m_Elements, size_t(array.m_Length));
}

template<typename T>
std::span<const float> Floats(std::span<const T> records)
{
	return { reinterpret_cast<const float*>(records.data()), records.size() * (sizeof(T) / sizeof(float)) };
}

bool InRange(int64_t value, int64_t size)
{
	return value >= 0 && value < size;
}

struct ResetRequest
{
	std::span<const glm::vec3> Positions, LinearVelocities, AngularVelocities;
	std::span<const glm::quat> Rotations;
	std::span<const float> JointPositions, JointVelocities;
	std::span<const int32_t> JointCounts, JointOffsets;
	std::vector<int32_t> Selected; // agent indices in reset order
};

// Why agent e cannot be reset from the request into the model, or nothing when it can.
std::optional<std::string> CheckAgent(const ResetRequest& request, const RobotAgent& agent, int32_t e, const mjModel& model)
{
	const size_t record = size_t(e);
	if (request.Positions.size() <= record || request.Rotations.size() <= record || request.LinearVelocities.size() <= record ||
	    request.AngularVelocities.size() <= record)
		return fmt::format("agent {} has no base record: the base arrays hold {}, {}, {} and {}", e, request.Positions.size(), request.Rotations.size(),
		                   request.LinearVelocities.size(), request.AngularVelocities.size());
	if (request.JointCounts.size() <= record || request.JointOffsets.size() <= record)
		return fmt::format("agent {} has no joint count or offset: the arrays hold {} and {}", e, request.JointCounts.size(), request.JointOffsets.size());
	const int64_t count = request.JointCounts[record];
	const int64_t offset = request.JointOffsets[record];
	if (count < 0 || offset < 0 || offset + count > int64_t(request.JointPositions.size()) || offset + count > int64_t(request.JointVelocities.size()))
		return fmt::format("agent {}'s {} joint values from offset {} run past the joint arrays of {} positions and {} velocities", e, count, offset,
		                   request.JointPositions.size(), request.JointVelocities.size());
	const int32_t root = agent.m_FreeJointId;
	if (!InRange(root, model.njnt) || model.jnt_type[root] != mjJNT_FREE)
		return fmt::format("agent {}'s free joint {} is not a free joint of the model (njnt={})", e, root, model.njnt);
	if (model.jnt_qposadr[root] + 7 > model.nq || model.jnt_dofadr[root] + 6 > model.nv)
		return fmt::format("agent {}'s free joint {} lies outside the state (nq={}, nv={})", e, root, model.nq, model.nv);
	const size_t joints = std::min(size_t(count), agent.m_QposAddresses.size());
	for (size_t j = 0; j < joints; ++j)
	{
		const int32_t qvel = j < agent.m_DofAddresses.size() ? agent.m_DofAddresses[j] : -1;
		if (!InRange(agent.m_QposAddresses[j], model.nq) || !InRange(qvel, model.nv))
			return fmt::format("agent {}'s joint {} has qpos address {} and qvel address {} (nq={}, nv={})", e, j, agent.m_QposAddresses[j], qvel, model.nq,
			                   model.nv);
	}
	return std::nullopt;
}

// The agents to reset, in order; why the request is refused otherwise.
std::optional<std::string> SelectAgents(ResetRequest& request, std::span<const int32_t> list, int32_t agentCount, size_t registered)
{
	if (agentCount < 0)
		return fmt::format("the agent count {} is negative", agentCount);
	if (list.empty())
	{
		for (int32_t e = 0; e < agentCount && size_t(e) < registered; ++e)
			request.Selected.push_back(e);
		return std::nullopt;
	}
	for (size_t k = 0; k < list.size(); ++k)
	{
		const int32_t e = list[k];
		if (!InRange(e, agentCount) || size_t(e) >= registered)
			return fmt::format("agent index {} (list entry {}) is outside the {} agents given and {} registered", e, k, agentCount, registered);
		request.Selected.push_back(e);
	}
	return std::nullopt;
}

} // namespace

void RobotEnv_Reset(uint64_t entityID, void* manager, Tessel::Array<glm::vec3> basePositions, Tessel::Array<glm::quat> baseRotations,
                    Tessel::Array<glm::vec3> baseLinearVelocities, Tessel::Array<glm::vec3> baseAngularVelocities, Tessel::Array<float> jointPositions,
                    Tessel::Array<float> jointVelocities, Tessel::Array<int32_t> jointCounts, Tessel::Array<int32_t> jointOffsets, int32_t agentCount,
                    Tessel::Array<int32_t> agentIndices)
{
	constexpr std::string_view call = "RobotEnv_Reset";
	const std::optional<EnvTarget> target = ResolveTarget(call, entityID, manager);
	if (!target)
		return;
	const auto positions = Elements(basePositions);
	const auto rotations = Elements(baseRotations);
	const auto linear = Elements(baseLinearVelocities);
	const auto angular = Elements(baseAngularVelocities);
	const auto jointPos = Elements(jointPositions);
	const auto jointVel = Elements(jointVelocities);
	const auto counts = Elements(jointCounts);
	const auto offsets = Elements(jointOffsets);
	const auto list = Elements(agentIndices);
	if (!positions || !rotations || !linear || !angular || !jointPos || !jointVel || !counts || !offsets || !list)
	{
		ReportCallError(call, entityID, "an array has a negative count or no elements for its count");
		return;
	}

	ResetRequest request { *positions, *linear, *angular, *rotations, *jointPos, *jointVel, *counts, *offsets, {} };
	const std::vector<Ref<RobotAgent>>& agents = target->Env->GetAgents();
	std::optional<std::string> problem = SelectAgents(request, *list, agentCount, agents.size());
	for (size_t k = 0; !problem && k < request.Selected.size(); ++k)
	{
		const int32_t e = request.Selected[k];
		problem = agents[size_t(e)] ? CheckAgent(request, *agents[size_t(e)], e, *target->Instance->GetModel())
		                            : std::optional<std::string>(fmt::format("agent {} is not registered", e));
	}
	if (problem)
	{
		ReportCallError(call, entityID, "reset refused: " + *problem);
		return;
	}

	const RobotResetArrays arrays { Floats(request.Positions), Floats(request.Rotations), Floats(request.LinearVelocities), Floats(request.AngularVelocities),
		                            request.JointPositions, request.JointVelocities, request.JointCounts, request.JointOffsets };
	const std::vector<int32_t> chosen(list->begin(), list->end());
	target->Env->Reset(Ref<MujocoSceneInstance>(target->Instance), Ref<Scene>(target->OwnerScene), arrays, agentCount, chosen.empty() ? nullptr : &chosen);
}

void RobotEnv_ApplyControls(uint64_t entityID, void* manager, Tessel::Array<int32_t> actuatorIds, Tessel::Array<float> values)
{
	constexpr std::string_view call = "RobotEnv_ApplyControls";
	const std::optional<EnvTarget> target = ResolveTarget(call, entityID, manager);
	if (!target)
		return;
	const auto ids = Elements(actuatorIds);
	const auto controls = Elements(values);
	if (!ids || !controls)
	{
		ReportCallError(call, entityID, "an array has a negative count or no elements for its count");
		return;
	}
	RobotEnv::ApplyControls(Ref<MujocoSceneInstance>(target->Instance), *ids, *controls);
}

} // namespace Vorna::InternalCalls
