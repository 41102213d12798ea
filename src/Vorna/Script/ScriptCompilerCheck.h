#pragma once

#include <filesystem>
#include <string>

namespace Vorna {

// Outcome of asking the C# compiler for its version at editor start.
enum class ScriptCompilerStatus
{
	NotStarted, // the program could not be started: the check is skipped
	Missing,    // it started but gave no version (empty output or a non-zero exit)
	Found,
};

struct ScriptCompilerCheck
{
	ScriptCompilerStatus Status = ScriptCompilerStatus::NotStarted;
	int32_t ExitCode = -1;
	std::string Version; // the compiler's answer, trailing white space removed
};

// Runs `compiler --version` (Debian's mcs by default) and logs the outcome: a warning when it
// cannot be started, an error when no compiler answers, the version otherwise. Start-up thread.
ScriptCompilerCheck CheckScriptCompiler(const std::filesystem::path& compiler = "mcs");

} // namespace Vorna
