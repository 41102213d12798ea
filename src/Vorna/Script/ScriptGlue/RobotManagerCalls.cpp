#include "Vorna/Script/ScriptGlue/RobotManagerCalls.h"

#include "Vorna/Policy/RobotManager.h"
#include "Vorna/Script/ScriptGlue/InternalCallsHelpers.h"
#include "Vorna/Script/ScriptGlue/RobotManagerHandle.h"

#include <fmt/format.h>

namespace Vorna::InternalCalls {

namespace {

InternalCallsHelpers::LiveObjectSet<RobotManager> s_LiveManagers;

} // namespace

RobotManager* ResolveRobotManager(std::string_view call, void* manager)
{
	if (s_LiveManagers.Contains(manager))
		return static_cast<RobotManager*>(manager);
	InternalCallsHelpers::ReportCallError(call, 0, fmt::format("{} is not a live robot manager", manager));
	return nullptr;
}

RobotAgent* ResolveRobotAgent(std::string_view call, void* manager, int32_t agentIndex)
{
	const RobotManager* robots = ResolveRobotManager(call, manager);
	if (!robots)
		return nullptr;
	RobotAgent* agent = robots->GetAgent(agentIndex);
	if (!agent)
		InternalCallsHelpers::ReportCallError(call, 0, fmt::format("agent index {} is outside the manager's {} agents", agentIndex, robots->GetNumAgents()));
	return agent;
}

void* RobotManager_Create(int32_t agentCount)
{
	if (agentCount < 0)
	{
		InternalCallsHelpers::ReportCallError("RobotManager_Create", 0, fmt::format("the agent count {} is negative", agentCount));
		return nullptr;
	}
	auto* manager = new RobotManager(agentCount);
	s_LiveManagers.Add(manager);
	return manager;
}

void RobotManager_Setup(void* manager)
{
	if (RobotManager* robots = ResolveRobotManager("RobotManager_Setup", manager))
		robots->Setup();
}

void RobotManager_Destroy(void* manager)
{
	RobotManager* robots = ResolveRobotManager("RobotManager_Destroy", manager);
	if (!robots)
		return;
	s_LiveManagers.Remove(robots);
	delete robots;
}

} // namespace Vorna::InternalCalls
