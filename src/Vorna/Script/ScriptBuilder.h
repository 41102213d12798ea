#pragma once

#include "Vorna/Core/Ref.h"

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace Vorna {

class Project;

// Whether a build shows its outcome to the user.
enum class BuildNotify : uint32_t
{
	No = 0,
	Yes = 1
};

// Whether a build restores packages before compiling (Restore, the default) or only builds. The
// Mono build tool has no package restore, so both build alike.
enum class BuildRestore : uint32_t
{
	Restore = 0,
	BuildOnly = 1
};

struct ScriptBuildResult
{
	bool Succeeded = false;
	// The tool's standard output and standard error, merged.
	std::string Output;
};

// Turns a project's C# scripts into the script assembly the script engine loads: upgrades the
// project's premake5.lua, writes the solution and the client C# project, and builds it with xbuild
// (or the program named by VORNA_DOTNET_EXECUTABLE). Builds of one project run one at a time: a
// second request waits for the running one. Any thread; every call blocks until the tools exit.
class ScriptBuilder
{
public:
	// Opens a file in the editor; the editor sets it once. Called with the compiler's path of the
	// first file that failed to compile when the user clicks the failure message.
	static std::function<void(const std::string&)> OpenErrorFileHandler;
	// While true, failed builds log but show no failure message. A click on the failure message
	// sets it; the next successful build clears it.
	static std::atomic<bool> SuppressFailureToast;

	// Upgrades premake5.lua in `projectDirectory`, removes the old solution and client C# project
	// and writes them again.
	static void RegenerateProjectScriptSolution(const std::filesystem::path& projectDirectory);
	// Regenerates the project's generated sources, regenerates the solution when the client C#
	// project no longer lists exactly the generated files, then builds the client project.
	static ScriptBuildResult BuildScriptAssembly(const Ref<Project>& project, BuildNotify notify, BuildRestore restore);
	// Builds the C# project (a .csproj file, or the folder holding one) and reports the result.
	static ScriptBuildResult BuildCSProject(const std::filesystem::path& projectPath, BuildNotify notify, BuildRestore restore);

	// The regenerations and assembly builds so far, oldest first, as "<operation> <argument>", for
	// the callers' tests. Any thread.
	static std::vector<std::string> GetRecordedCalls();
	static void ClearRecordedCalls();
};

} // namespace Vorna
