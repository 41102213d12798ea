#pragma once

#include "Vorna/Script/ScriptGlue/InteropTypes.h"

// The TaskComponent internal calls of managed scripts. Main thread unless a call says otherwise.
// A call whose entity is gone or lacks the component reports once and answers its default.
namespace Vorna::InternalCalls {

bool TaskComponent_GetIsActive(uint64_t entityID);
void TaskComponent_SetIsActive(uint64_t entityID, bool active);
int32_t TaskComponent_GetPendingTaskCount(uint64_t entityID);
void TaskComponent_SetPendingTaskCount(uint64_t entityID, int32_t value);
void TaskComponent_ClearTasks(uint64_t entityID);
void TaskComponent_AddTask(uint64_t entityID, Tessel::String name);
void TaskComponent_AddSubroutine(uint64_t entityID, int32_t taskIndex, Tessel::String typeName);

} // namespace Vorna::InternalCalls
