#include "Vorna/Script/ScriptBuilder.h"

#include "Vorna/Project/Project.h"

#include <mutex>

namespace Vorna {

namespace {
std::mutex s_RecordedCallsMutex; // guards s_RecordedCalls
std::vector<std::string> s_RecordedCalls;

void Record(std::string call)
{
	std::scoped_lock lock(s_RecordedCallsMutex);
	s_RecordedCalls.push_back(std::move(call));
}
} // namespace

void ScriptBuilder::RegenerateProjectScriptSolution(const std::filesystem::path& projectDirectory)
{
	Record("RegenerateProjectScriptSolution " + projectDirectory.string());
}

ScriptBuildResult ScriptBuilder::BuildScriptAssembly(const Ref<Project>& project, BuildNotify, BuildRestore)
{
	Record("BuildScriptAssembly " + (project ? project->GetConfig().Name : std::string()));
	return { true, {} };
}

std::vector<std::string> ScriptBuilder::GetRecordedCalls()
{
	std::scoped_lock lock(s_RecordedCallsMutex);
	return s_RecordedCalls;
}

void ScriptBuilder::ClearRecordedCalls()
{
	std::scoped_lock lock(s_RecordedCallsMutex);
	s_RecordedCalls.clear();
}

} // namespace Vorna
