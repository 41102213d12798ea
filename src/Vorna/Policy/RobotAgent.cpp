#include "Vorna/Policy/RobotAgent.h"

#include "Vorna/Editor/EditorAppLog.h"
#include "Vorna/Policy/PolicyNetwork.h"

#include <algorithm>

namespace Vorna {

void RobotAgent::InitializeBuffers(int32_t observationSize, int32_t actionSize)
{
	m_ObservationBuffer.resize(size_t(std::max(observationSize, 0)), 0.0f);
	m_ActionBuffer.resize(size_t(std::max(actionSize, 0)), 0.0f);
	m_ActionBufferF64.resize(size_t(std::max(actionSize, 0)), 0.0);
}

void RobotAgent::SetPolicy(const std::string& policyName)
{
	m_Policy = PolicyNetwork::Get(policyName);
	if (!m_Policy)
		EditorAppLog::Error("Policy '{}' not loaded. Please load the policy before assigning it to an agent.", policyName);
}

void RobotAgent::SetJointHandles(int32_t freeJointId, int32_t auxIndexA, int32_t auxIndexB, std::vector<int32_t> actuatorIds, std::vector<int32_t> qposAddresses,
                                 std::vector<int32_t> dofAddresses, std::vector<float> defaultJointValues)
{
	m_FreeJointId = freeJointId;
	m_AuxIndexA = auxIndexA;
	m_AuxIndexB = auxIndexB;
	m_ActuatorIds = std::move(actuatorIds);
	m_QposAddresses = std::move(qposAddresses);
	m_DofAddresses = std::move(dofAddresses);
	m_DefaultJointValues = std::move(defaultJointValues);
}

int32_t RobotAgent::SetupDataset(const std::string& path)
{
	m_MotionData = std::make_unique<MotionData>();
	m_MotionData->Load(path);
	return m_MotionData->GetNumFrames();
}

} // namespace Vorna
