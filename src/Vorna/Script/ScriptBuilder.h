#pragma once

#include "Vorna/Core/Ref.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace Vorna {

class Project;

// Whether a build shows its outcome to the user.
enum class BuildNotify : uint8_t
{
	No = 0,
	Yes = 1
};

// Whether a build restores packages before compiling (Restore, the default) or only builds.
enum class BuildRestore : uint8_t
{
	Restore = 0,
	BuildOnly = 1
};

struct ScriptBuildResult
{
	bool Succeeded = false;
	std::string Output;
};

// Generates and builds a project's C# script solution. The .NET build tools are not part of this
// build yet: the builder records each call (for the callers' tests) and answers at once, as it
// does for a project without scripts, which has nothing to compile. Main thread.
class ScriptBuilder
{
public:
	// Regenerates the solution and project files in `projectDirectory`.
	static void RegenerateProjectScriptSolution(const std::filesystem::path& projectDirectory);
	// Builds the project's script assembly; succeeds at once while there is nothing to compile.
	static ScriptBuildResult BuildScriptAssembly(const Ref<Project>& project, BuildNotify notify, BuildRestore restore);

	// The calls made so far, oldest first, as "<operation> <argument>". Any thread.
	static std::vector<std::string> GetRecordedCalls();
	static void ClearRecordedCalls();
};

} // namespace Vorna
