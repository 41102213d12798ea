#include "Vorna/Script/ScriptGlue/TaskComponentCalls.h"

#include "Vorna/Scene/Components.h"
#include "Vorna/Scene/EntityTemplates.h"
#include "Vorna/Script/ScriptGlue/InternalCallsHelpers.h"

#include <string>

namespace Vorna::InternalCalls {

using InternalCallsHelpers::ResolveComponent;

bool TaskComponent_GetIsActive(uint64_t entityID)
{
	const TaskComponent* tasks = ResolveComponent<TaskComponent>("TaskComponent_GetIsActive", entityID);
	return tasks && tasks->IsActive;
}

void TaskComponent_SetIsActive(uint64_t entityID, bool active)
{
	if (TaskComponent* tasks = ResolveComponent<TaskComponent>("TaskComponent_SetIsActive", entityID))
		tasks->IsActive = active;
}

int32_t TaskComponent_GetPendingTaskCount(uint64_t entityID)
{
	const TaskComponent* tasks = ResolveComponent<TaskComponent>("TaskComponent_GetPendingTaskCount", entityID);
	return tasks ? tasks->PendingTaskCount : 0;
}

void TaskComponent_SetPendingTaskCount(uint64_t entityID, int32_t value)
{
	if (TaskComponent* tasks = ResolveComponent<TaskComponent>("TaskComponent_SetPendingTaskCount", entityID))
		tasks->PendingTaskCount = value;
}

void TaskComponent_ClearTasks(uint64_t entityID)
{
	if (TaskComponent* tasks = ResolveComponent<TaskComponent>("TaskComponent_ClearTasks", entityID))
		tasks->Tasks.clear();
}

void TaskComponent_AddTask(uint64_t entityID, Tessel::String name)
{
	if (TaskComponent* tasks = ResolveComponent<TaskComponent>("TaskComponent_AddTask", entityID))
		tasks->Tasks.push_back({ std::string(name), {} });
}

void TaskComponent_AddSubroutine(uint64_t entityID, int32_t taskIndex, Tessel::String typeName)
{
	TaskComponent* tasks = ResolveComponent<TaskComponent>("TaskComponent_AddSubroutine", entityID);
	// A script keeps its own task indices; one past the list is a script's slip, not an error.
	if (!tasks || taskIndex < 0 || size_t(taskIndex) >= tasks->Tasks.size())
		return;
	tasks->Tasks[size_t(taskIndex)].Subroutines.push_back({ std::string(typeName) });
}

} // namespace Vorna::InternalCalls
