#pragma once

#include "Vorna/Script/ScriptGlue/InteropTypes.h"

// The RobotManager internal calls of managed scripts: a native manager of robot agents and their
// environment that managed code holds by pointer and owns. Main thread.
namespace Vorna::InternalCalls {

// A new manager with `agentCount` agents and no environment; null (reported) for a negative count.
void* RobotManager_Create(int32_t agentCount);
// Gives the manager a new environment with every agent registered at its own index.
void RobotManager_Setup(void* manager);
// Deletes the manager, its environment and its agents.
void RobotManager_Destroy(void* manager);

} // namespace Vorna::InternalCalls
