#pragma once

#include <cstdint>
#include <string_view>

namespace Vorna {
class RobotAgent;
class RobotManager;
} // namespace Vorna

// The managers that scripts hold, shared by the robot families' calls. Main thread.
namespace Vorna::InternalCalls {

// The manager behind the pointer a script passed; null, with the call's error reported, for a null,
// destroyed or foreign pointer.
RobotManager* ResolveRobotManager(std::string_view call, void* manager);
// The manager's agent at the index; null, with the call's error reported, for a refused manager or
// an index outside its agents.
RobotAgent* ResolveRobotAgent(std::string_view call, void* manager, int32_t agentIndex);

} // namespace Vorna::InternalCalls
