#include "Vorna/Policy/RobotManager.h"

#include "Vorna/Policy/RobotAgent.h"
#include "Vorna/Policy/RobotEnv.h"

#include <algorithm>

namespace Vorna {

RobotManager::RobotManager(int32_t agentCount) : m_NumAgents(std::max(agentCount, 0))
{
	m_Agents.reserve(size_t(m_NumAgents));
	for (int32_t i = 0; i < m_NumAgents; ++i)
		m_Agents.push_back(Ref<RobotAgent>::Create());
}

RobotManager::~RobotManager()
{
	m_Agents.clear();
	m_Env.reset();
}

void RobotManager::Setup()
{
	AddEnv();
	AddAgents();
}

void RobotManager::AddEnv()
{
	m_Env = std::make_unique<RobotEnv>();
}

void RobotManager::AddAgents()
{
	if (!m_Env)
		return;
	for (size_t i = 0; i < m_Agents.size(); ++i)
		m_Env->RegisterAgent(int32_t(i), m_Agents[i]);
}

RobotAgent* RobotManager::GetAgent(int32_t index) const
{
	return index >= 0 && size_t(index) < m_Agents.size() ? m_Agents[size_t(index)].Raw() : nullptr;
}

} // namespace Vorna
