#include "AgentBridge/SceneTools/ScriptBuildTools.h"

#include <mutex>

namespace Vorna {

namespace {

std::mutex s_CallbackMutex;
ScriptBuildTools::BuildCallback s_Callback;

} // namespace

void ScriptBuildTools::SetBuildCallback(BuildCallback callback)
{
	std::lock_guard lock(s_CallbackMutex);
	s_Callback = std::move(callback);
}

ScriptBuildTools::BuildCallback ScriptBuildTools::GetBuildCallback()
{
	std::lock_guard lock(s_CallbackMutex);
	return s_Callback;
}

} // namespace Vorna
