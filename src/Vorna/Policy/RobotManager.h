#pragma once

#include "Vorna/Core/Ref.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace Vorna {

class RobotAgent;
class RobotEnv;

// A fixed set of robot agents and the environment that resets and drives them; managed scripts
// hold it by its native pointer. Script thread.
class RobotManager
{
public:
	// Creates `agentCount` agents (none for a negative count); no environment until Setup.
	explicit RobotManager(int32_t agentCount);
	virtual ~RobotManager();

	// A new environment (AddEnv) with every agent registered under its index (AddAgents).
	void Setup();
	void AddEnv();
	void AddAgents();

	int32_t GetNumAgents() const { return m_NumAgents; }
	// The agent at the index; null out of range.
	RobotAgent* GetAgent(int32_t index) const;
	RobotEnv* GetEnv() const { return m_Env.get(); }

private:
	int32_t m_NumAgents = 0;
	std::unique_ptr<RobotEnv> m_Env;
	std::vector<Ref<RobotAgent>> m_Agents;
};

} // namespace Vorna
