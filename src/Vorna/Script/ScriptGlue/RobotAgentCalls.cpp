#include "Vorna/Script/ScriptGlue/RobotAgentCalls.h"

#include "Vorna/Editor/EditorAppLog.h"
#include "Vorna/Policy/MotionData.h"
#include "Vorna/Policy/PolicyNetwork.h"
#include "Vorna/Policy/RobotAgent.h"
#include "Vorna/Script/ScriptGlue/InternalCallsHelpers.h"
#include "Vorna/Script/ScriptGlue/RobotManagerHandle.h"

#include "Tessel/Memory.h"

#include <fmt/format.h>
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace Vorna::InternalCalls {

namespace {

using InternalCallsHelpers::ReportCallError;

// The elements of an array a script passed; false (reported) for a negative count or a count
// without elements.
template<typename T>
bool ArrayElements(std::string_view call, std::string_view what, const Tessel::Array<T>& array, std::vector<int32_t>& out)
{
	if (array.m_Length < 0 || (array.m_Length > 0 && !array.m_Elements))
	{
		ReportCallError(call, 0, fmt::format("the {} array has {} elements at {}", what, array.m_Length, static_cast<const void*>(array.m_Elements)));
		return false;
	}
	out.clear();
	for (const T value : array)
		out.push_back(static_cast<int32_t>(value));
	return true;
}

// The agent's dataset when it holds the frame (and, when `needsBody`, the body); null, reported,
// otherwise.
const MotionData* ResolveFrame(std::string_view call, void* manager, int32_t agentIndex, int32_t frame, int32_t body, bool needsBody)
{
	const RobotAgent* agent = ResolveRobotAgent(call, manager, agentIndex);
	if (!agent)
		return nullptr;
	const MotionData* data = agent->m_MotionData.get();
	if (!data)
	{
		ReportCallError(call, 0, fmt::format("agent {} has no motion dataset", agentIndex));
		return nullptr;
	}
	if (frame < 0 || frame >= data->GetNumFrames())
	{
		ReportCallError(call, 0, fmt::format("frame {} is outside agent {}'s dataset of {} frames", frame, agentIndex, data->GetNumFrames()));
		return nullptr;
	}
	if (needsBody && (body < 0 || body >= data->GetNumBodies()))
	{
		ReportCallError(call, 0, fmt::format("body {} is outside agent {}'s dataset of {} bodies", body, agentIndex, data->GetNumBodies()));
		return nullptr;
	}
	return data;
}

template<typename T, typename Read>
void ReadBody(std::string_view call, void* manager, int32_t agentIndex, int32_t frame, int32_t body, T* out, T fallback, Read read)
{
	if (!out)
	{
		ReportCallError(call, 0, "the output pointer is null");
		return;
	}
	const MotionData* data = ResolveFrame(call, manager, agentIndex, frame, body, true);
	*out = data ? read(*data) : fallback;
}

void ReadJoints(std::string_view call, void* manager, int32_t agentIndex, int32_t frame, float* out, int32_t count, bool positions)
{
	if (!out || count < 0)
	{
		ReportCallError(call, 0, fmt::format("the output buffer {} of {} values is unusable", static_cast<const void*>(out), count));
		return;
	}
	const MotionData* data = ResolveFrame(call, manager, agentIndex, frame, -1, false);
	if (data && positions)
		data->CopyJointPos(frame, out, count);
	else if (data)
		data->CopyJointVel(frame, out, count);
}

} // namespace

void RobotAgent_InitializeBuffers(void* manager, int32_t agentIndex, int32_t observationSize, int32_t actionSize)
{
	constexpr std::string_view call = "RobotAgent_InitializeBuffers";
	RobotAgent* agent = ResolveRobotAgent(call, manager, agentIndex);
	if (!agent)
		return;
	if (observationSize < 0 || actionSize < 0)
	{
		ReportCallError(call, 0, fmt::format("the buffer sizes {} and {} must not be negative", observationSize, actionSize));
		return;
	}
	agent->InitializeBuffers(observationSize, actionSize);
}

bool RobotAgent_IsPolicyLoaded(void* manager, int32_t agentIndex)
{
	const RobotAgent* agent = ResolveRobotAgent("RobotAgent_IsPolicyLoaded", manager, agentIndex);
	return agent && agent->m_Policy;
}

Tessel::Array<float> RobotAgent_GetObservationBuffer(void* manager, int32_t agentIndex)
{
	Tessel::Array<float> array;
	const RobotAgent* agent = ResolveRobotAgent("RobotAgent_GetObservationBuffer", manager, agentIndex);
	if (!agent || agent->m_ObservationBuffer.empty())
		return array;
	const size_t bytes = agent->m_ObservationBuffer.size() * sizeof(float);
	array.m_Elements = static_cast<float*>(Tessel::Memory::AllocHGlobal(bytes));
	if (!array.m_Elements)
	{
		ReportCallError("RobotAgent_GetObservationBuffer", 0, fmt::format("out of memory for {} bytes", bytes));
		return array;
	}
	std::memcpy(array.m_Elements, agent->m_ObservationBuffer.data(), bytes);
	array.m_Length = int32_t(agent->m_ObservationBuffer.size());
	return array;
}

void RobotAgent_SetJointHandles(void* manager, int32_t agentIndex, uint32_t freeJointId, uint32_t auxIndexA, uint32_t auxIndexB, Tessel::Array<int32_t> actuatorIds,
                                Tessel::Array<uint32_t> qposAddresses, Tessel::Array<uint32_t> qvelAddresses, const float* defaultJointValues, int32_t defaultCount)
{
	constexpr std::string_view call = "RobotAgent_SetJointHandles";
	RobotAgent* agent = ResolveRobotAgent(call, manager, agentIndex);
	if (!agent)
		return;
	std::vector<int32_t> actuators, qpos, qvel;
	if (!ArrayElements(call, "actuator", actuatorIds, actuators) || !ArrayElements(call, "qpos address", qposAddresses, qpos) ||
	    !ArrayElements(call, "qvel address", qvelAddresses, qvel))
		return;
	std::vector<float> defaults;
	if (defaultJointValues && defaultCount > 0)
		defaults.assign(defaultJointValues, defaultJointValues + defaultCount);
	// The handles cross as unsigned; the agent keeps them signed, so a huge value reads as out of range.
	agent->SetJointHandles(int32_t(freeJointId), int32_t(auxIndexA), int32_t(auxIndexB), std::move(actuators), std::move(qpos), std::move(qvel), std::move(defaults));
}

int32_t CommandManager_SetupDataset(void* manager, int32_t agentIndex, Tessel::String path)
{
	RobotAgent* agent = ResolveRobotAgent("CommandManager_SetupDataset", manager, agentIndex);
	if (!agent)
		return -1;
	// Loaded apart and attached only when whole, so a bad file leaves the agent's dataset as it was.
	auto data = std::make_unique<MotionData>();
	if (!data->Load(std::string(path)))
		return -1;
	agent->m_MotionData = std::move(data);
	return agent->m_MotionData->GetNumFrames();
}

void CommandManager_GetDatasetMotionPosW(void* manager, int32_t agentIndex, int32_t frame, int32_t body, glm::vec3* outPosition)
{
	ReadBody("CommandManager_GetDatasetMotionPosW", manager, agentIndex, frame, body, outPosition, glm::vec3(0.0f),
	         [&](const MotionData& data) { return data.GetBodyPosW(frame, body); });
}

void CommandManager_GetDatasetMotionQuatW(void* manager, int32_t agentIndex, int32_t frame, int32_t body, glm::quat* outRotation)
{
	ReadBody("CommandManager_GetDatasetMotionQuatW", manager, agentIndex, frame, body, outRotation, glm::quat(1.0f, 0.0f, 0.0f, 0.0f),
	         [&](const MotionData& data) { return data.GetBodyQuatW(frame, body); });
}

void CommandManager_GetDatasetMotionLinVelW(void* manager, int32_t agentIndex, int32_t frame, int32_t body, glm::vec3* outVelocity)
{
	ReadBody("CommandManager_GetDatasetMotionLinVelW", manager, agentIndex, frame, body, outVelocity, glm::vec3(0.0f),
	         [&](const MotionData& data) { return data.GetBodyLinVelW(frame, body); });
}

void CommandManager_GetDatasetMotionAngVelW(void* manager, int32_t agentIndex, int32_t frame, int32_t body, glm::vec3* outVelocity)
{
	ReadBody("CommandManager_GetDatasetMotionAngVelW", manager, agentIndex, frame, body, outVelocity, glm::vec3(0.0f),
	         [&](const MotionData& data) { return data.GetBodyAngVelW(frame, body); });
}

void CommandManager_GetDatasetMotionJointPos(void* manager, int32_t agentIndex, int32_t frame, float* outValues, int32_t count)
{
	ReadJoints("CommandManager_GetDatasetMotionJointPos", manager, agentIndex, frame, outValues, count, true);
}

void CommandManager_GetDatasetMotionJointVel(void* manager, int32_t agentIndex, int32_t frame, float* outValues, int32_t count)
{
	ReadJoints("CommandManager_GetDatasetMotionJointVel", manager, agentIndex, frame, outValues, count, false);
}

bool Policy_Load(Tessel::String name, Tessel::String path, int32_t observationSize, int32_t actionSize)
{
	if (observationSize < 1 || actionSize < 1)
	{
		ReportCallError("Policy_Load", 0, fmt::format("the row widths {} and {} must be positive", observationSize, actionSize));
		return false;
	}
	return PolicyNetwork::Load(std::string(name), std::string(path), observationSize, actionSize);
}

void Policy_BatchInference(Tessel::String name, const float* observations, int32_t observationsLength, float* actions, int32_t actionsLength, int32_t batch)
{
	const std::string policyName(name);
	PolicyNetwork* network = PolicyNetwork::Get(policyName);
	if (!network)
		return;
	const int64_t needObservations = int64_t(network->GetObservationWidth()) * batch;
	const int64_t needActions = int64_t(network->GetActionWidth()) * batch;
	if (!observations || !actions)
	{
		EditorAppLog::Error("[Policy] '{}' inference buffers are null (batch={})", policyName, batch);
		return;
	}
	if (needObservations < 0 || needObservations > observationsLength || needActions < 0 || needActions > actionsLength)
	{
		EditorAppLog::Error("[Policy] '{}' buffer size mismatch (batch={}) | need obs={} act={} | got obs={} act={}", policyName, batch, needObservations,
		                    needActions, observationsLength, actionsLength);
		return;
	}
	// A batch of 0 runs nothing and leaves the actions as they are.
	if (batch > 0)
		network->ForwardBatch(observations, actions, batch);
}

} // namespace Vorna::InternalCalls
