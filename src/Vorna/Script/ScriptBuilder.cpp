#include "Vorna/Script/ScriptBuilder.h"

#include "Vorna/Core/Log.h"
#include "Vorna/Editor/EditorAppLog.h"
#include "Vorna/Editor/UserMessage.h"
#include "Vorna/Platform/Platform.h"
#include "Vorna/Platform/ProcessHelper.h"
#include "Vorna/Policy/ProjectGeneratedSources.h"
#include "Vorna/Project/Project.h"
#include "Vorna/Script/GeneratedSourcesDrift.h"
#include "Vorna/Script/PremakeScriptUpgrade.h"
#include "Vorna/Script/ScriptSolutionWriter.h"
#include "Vorna/Utilities/FileSystem.h"

#include <fmt/format.h>

#include <map>
#include <memory>
#include <mutex>
#include <regex>
#include <string_view>

namespace Vorna {

std::function<void(const std::string&)> ScriptBuilder::OpenErrorFileHandler;
std::atomic<bool> ScriptBuilder::SuppressFailureToast = false;

namespace {

namespace fs = std::filesystem;

std::mutex s_RecordedCallsMutex; // guards s_RecordedCalls
std::vector<std::string> s_RecordedCalls;

std::mutex s_ProjectLocksMutex; // guards s_ProjectLocks
std::map<fs::path, std::unique_ptr<std::recursive_mutex>> s_ProjectLocks;

void Record(std::string call)
{
	std::scoped_lock lock(s_RecordedCallsMutex);
	s_RecordedCalls.push_back(std::move(call));
}

// The editor's own build and the agent's build tool may ask for the same project at once; both
// would write one assembly. Every operation on a project holds its client folder's lock, which is
// recursive because an assembly build regenerates and builds under one hold.
std::unique_lock<std::recursive_mutex> LockProject(const fs::path& clientFolder)
{
	std::error_code error;
	fs::path key = fs::weakly_canonical(fs::absolute(clientFolder, error), error);
	if (error)
		key = clientFolder.lexically_normal();
	std::recursive_mutex* mutex = nullptr;
	{
		std::scoped_lock lock(s_ProjectLocksMutex);
		std::unique_ptr<std::recursive_mutex>& slot = s_ProjectLocks[key];
		if (!slot)
			slot = std::make_unique<std::recursive_mutex>();
		mutex = slot.get();
	}
	return std::unique_lock(*mutex);
}

// The configuration to write the solution from: the active project's, placed in `projectDirectory`;
// without an active project, the default layout named after the folder.
ProjectConfig SolutionConfig(const fs::path& projectDirectory)
{
	Ref<Project> active = Project::GetActive();
	ProjectConfig config = active ? active->GetConfig() : ProjectConfig();
	if (active && fs::path(config.ProjectDirectory).lexically_normal() != projectDirectory.lexically_normal())
	{
		config.Name.clear();
		config.ScriptAssemblyName.clear();
	}
	config.ProjectDirectory = projectDirectory;
	return config;
}

void DeleteEntriesWithExtension(const fs::path& folder, std::string_view extension)
{
	std::error_code error;
	if (!fs::is_directory(folder, error))
		return;
	std::vector<fs::path> doomed;
	for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error))
	{
		if (it->path().extension() == extension)
			doomed.push_back(it->path());
	}
	for (const fs::path& path : doomed)
		FileSystem::DeleteFile(path);
}

// xbuild takes a project file, never a folder: a folder stands for the first C# project in it.
fs::path ResolveProjectFile(const fs::path& projectPath)
{
	std::error_code error;
	if (!fs::is_directory(projectPath, error))
		return projectPath;
	std::vector<fs::path> projects;
	for (fs::directory_iterator it(projectPath, error), end; !error && it != end; it.increment(error))
	{
		if (it->path().extension() == ".csproj")
			projects.push_back(it->path());
	}
	if (projects.empty())
		return projectPath;
	return *std::min_element(projects.begin(), projects.end());
}

// The file of the first compiler error line ("Player.cs(1,91): error CS0029: ..."), as written.
std::string FindErrorFile(std::string_view output)
{
	static const std::regex errorLine(R"(\s*(.+?\.[a-zA-Z]+)\(\d+[,\d]*\)\s*:\s*error\s)");
	size_t start = 0;
	while (start <= output.size())
	{
		size_t end = output.find('\n', start);
		if (end == std::string_view::npos)
			end = output.size();
		std::match_results<std::string_view::const_iterator> match;
		if (std::regex_search(output.begin() + start, output.begin() + end, match, errorLine))
			return match[1].str();
		start = end + 1;
	}
	return {};
}

std::string FileNameOf(const std::string& path)
{
	const size_t slash = path.find_last_of("/\\");
	return slash == std::string::npos ? path : path.substr(slash + 1);
}

void ShowFailure(const std::string& output)
{
	const std::string errorFile = FindErrorFile(output);
	if (!errorFile.empty() && ScriptBuilder::OpenErrorFileHandler)
	{
		UserMessage::Show(UserMessage::Type::Error, fmt::format("Build Failed: {} (click to open)", FileNameOf(errorFile)), 8.0f, {}, [errorFile]() {
			ScriptBuilder::SuppressFailureToast = true;
			if (ScriptBuilder::OpenErrorFileHandler)
				ScriptBuilder::OpenErrorFileHandler(errorFile);
		});
		return;
	}
	UserMessage::Show(UserMessage::Type::Error, "Build Failed.", 5.0f);
}

} // namespace

void ScriptBuilder::RegenerateProjectScriptSolution(const fs::path& projectDirectory)
{
	Record("RegenerateProjectScriptSolution " + projectDirectory.string());
	const ProjectConfig config = SolutionConfig(projectDirectory);
	const fs::path clientFolder = projectDirectory / config.ScriptClientProjectPath;
	auto projectLock = LockProject(clientFolder);

	const fs::path engineRoot = FileSystem::TryGetEngineRoot();
	const fs::path premakeScript = projectDirectory / "premake5.lua";
	UpgradePremakeEngineRoot(premakeScript);
	UpgradePremakeLinkPaths(premakeScript);

	DeleteEntriesWithExtension(projectDirectory, ".sln");
	if (Project::GetActive())
	{
		DeleteEntriesWithExtension(clientFolder, ".csproj");
		std::error_code error;
		fs::remove_all(clientFolder / "obj", error);
		if (error)
			VN_CORE_WARN_TAG("ScriptBuilder", "Could not remove {}: {}", (clientFolder / "obj").string(), error.message());
	}

	// premake is not available here; the builder writes what its Visual Studio action would.
	ScriptSolutionWriter::Write(config, engineRoot);
}

ScriptBuildResult ScriptBuilder::BuildScriptAssembly(const Ref<Project>& project, BuildNotify notify, BuildRestore restore)
{
	Record("BuildScriptAssembly " + (project ? project->GetConfig().Name : std::string()));
	if (!project)
	{
		VN_CORE_ERROR_TAG("ScriptBuilder", "No project to build");
		return { false, {} };
	}
	const ProjectConfig& config = project->GetConfig();
	const fs::path clientFolder = config.ProjectDirectory / config.ScriptClientProjectPath;
	auto projectLock = LockProject(clientFolder);

	std::string message;
	if (!RegenerateProjectGeneratedSources(project, message))
		VN_CORE_WARN_TAG("ScriptBuilder", "{}", message);

	const fs::path generatedFolder = config.ProjectDirectory / config.AssetDirectory / "Scripts" / "Source" / "Generated";
	if (!FindClientProject(clientFolder) && !ScriptSolutionWriter::ListScriptSources(config).empty())
	{
		// A project whose solution was never written (copied in, or its files removed) would
		// otherwise fail to build for want of a project file.
		VN_CORE_INFO_TAG("ScriptBuilder", "No client csproj in {}; generating solution before build.", clientFolder.string());
		RegenerateProjectScriptSolution(config.ProjectDirectory);
	}
	else if (!IsClientProjectInSync(clientFolder, generatedFolder))
	{
		VN_CORE_INFO_TAG("ScriptBuilder", "Generated sources drifted from client csproj; regenerating solution before build.");
		RegenerateProjectScriptSolution(config.ProjectDirectory);
	}
	// The compiler refuses a project without sources; a project without scripts is simply built.
	if (ScriptSolutionWriter::ListScriptSources(config).empty())
	{
		VN_CORE_INFO_TAG("ScriptBuilder", "No C# scripts to build in {}", config.ProjectDirectory.string());
		return { true, {} };
	}
	return BuildCSProject(clientFolder, notify, restore);
}

ScriptBuildResult ScriptBuilder::BuildCSProject(const fs::path& projectPath, BuildNotify notify, BuildRestore)
{
	std::error_code error;
	const fs::path lockFolder = fs::is_directory(projectPath, error) ? projectPath : projectPath.parent_path();
	auto projectLock = LockProject(lockFolder);

	ProcessInfo info;
	info.FilePath = Platform::GetEnvironmentVariable("VORNA_DOTNET_EXECUTABLE", "xbuild");
	info.WorkingDirectory = projectPath.parent_path();
	info.Arguments = { "/nologo", "/t:Build", "/p:Configuration=Debug", ResolveProjectFile(projectPath).string() };
	info.RedirectOutput = true;
	VN_CORE_INFO("Running: \"{}\" {} (working dir: {})", info.FilePath.string(), fmt::join(info.Arguments, " "), info.WorkingDirectory.string());

	if (notify == BuildNotify::Yes)
	{
		UserMessage::Dismiss(UserMessage::Type::Error);
		UserMessage::Dismiss(UserMessage::Type::Success);
	}

	ProcessResult result;
	if (UUID process = ProcessHelper::StartProcess(info); process != UUID(0))
		result = ProcessHelper::WaitProcess(process);

	if (result.ExitCode != 0)
	{
		EditorAppLog::Error("Build failed (exit code {}):\n{}", result.ExitCode, result.Output);
		if (notify == BuildNotify::Yes && !SuppressFailureToast)
			ShowFailure(result.Output);
		return { false, std::move(result.Output) };
	}

	SuppressFailureToast = false;
	if (!result.Output.empty())
		EditorAppLog::Info("Build succeeded:\n{}", result.Output);
	if (notify == BuildNotify::Yes)
		UserMessage::Show(UserMessage::Type::Success, "Build Succeeded.", 3.0f);
	return { true, std::move(result.Output) };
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
