#include "Vorna/Script/ScriptCompilerCheck.h"

#include "Vorna/Core/Log.h"
#include "Vorna/Platform/ProcessHelper.h"

namespace Vorna {

ScriptCompilerCheck CheckScriptCompiler(const std::filesystem::path& compiler)
{
	ScriptCompilerCheck check;
	ProcessInfo info;
	info.FilePath = compiler;
	info.Arguments = { "--version" };
	info.RedirectOutput = true;
	const UUID process = ProcessHelper::StartProcess(info);
	if (process == 0)
	{
		VN_CORE_WARN("Failed to run '{} --version' (could not start process). Skipping C# compiler check.", compiler.string());
		return check;
	}
	ProcessResult result = ProcessHelper::WaitProcess(process);
	check.ExitCode = result.ExitCode;
	check.Version = std::move(result.Output);
	check.Version.erase(check.Version.find_last_not_of(" \t\r\n") + 1);
	if (check.Version.empty() || check.ExitCode != 0)
	{
		VN_CORE_ERROR("Mono is installed but no C# compiler was found (exit code: {}).", check.ExitCode);
		check.Status = ScriptCompilerStatus::Missing;
		return check;
	}
	VN_CORE_INFO("Installed C# compiler:\n{}", check.Version);
	check.Status = ScriptCompilerStatus::Found;
	return check;
}

} // namespace Vorna
