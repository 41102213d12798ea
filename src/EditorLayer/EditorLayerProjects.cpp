// The editor layer's project operations: opening, closing, the untitled project, saving, the
// recent-project list, the script module watch, and the window title that names the project.

#include "EditorLayer/EditorLayer.h"

#include "Panels/Viewport.h"
#include "Vorna/Audio/MiniAudioEngine.h"
#include "Vorna/Core/Application.h"
#include "Vorna/Core/Base.h"
#include "Vorna/Core/Log.h"
#include "Vorna/Core/Window.h"
#include "Vorna/Editor/EditorAppLog.h"
#include "Vorna/Editor/EditorLog.h"
#include "Vorna/Editor/SelectionManager.h"
#include "Vorna/Editor/UserPreferences.h"
#include "Vorna/Editor/UserPreferencesSerializer.h"
#include "Vorna/Physics/PhysicsLayerManager.h"
#include "Vorna/Platform/DirectoryWatcher.h"
#include "Vorna/Project/Project.h"
#include "Vorna/Project/ProjectPaths.h"
#include "Vorna/Project/ProjectSerializer.h"
#include "Vorna/Scene/Scene.h"
#include "Vorna/Script/ScriptBuilder.h"
#include "Vorna/Script/ScriptEngine.h"
#include "Vorna/Utilities/FileSystem.h"

#include <fmt/format.h>

#include <ctime>
#include <system_error>

namespace Vorna {

namespace {

constexpr const char* LogTag = "EditorLayer";

} // namespace

bool EditorLayer::OpenProject(const std::filesystem::path& requestedPath, bool checkUnsavedChanges)
{
	const std::filesystem::path path = ProjectPaths::EnsureWritableIfBundled(requestedPath);
	if (path.empty())
	{
		VN_CORE_ERROR("Failed to prepare writable copy of bundled project: {}", requestedPath.string());
		EditorAppLog::Error("Failed to open bundled project (copy to writable location failed): {}", requestedPath.string());
		return false;
	}

	if (!FileSystem::Exists(path))
	{
		VN_CORE_ERROR("Tried to open a project that doesn't exist. Project path: {0}", path.string());
		EditorAppLog::Error("Project file no longer exists: {}", path.string());
		ForgetRecentProject(path);
		m_PendingProjectPath.clear();
		return false;
	}

	// Going on at once (changes kept in the autosave file) opens in this very call, so the caller
	// learns whether the project opened.
	if (checkUnsavedChanges && PassUnsavedChangesGate([this, path] { OpenProject(path, false); }) == UnsavedChangesDecision::Asked)
		return false;
	return OpenProjectFile(path);
}

void EditorLayer::OpenProject()
{
	const std::string path = FileSystem::OpenFileDialog({ { "Vorna Project", "vproj" } });
	if (!path.empty())
		m_PendingProjectPath = path;
}

void EditorLayer::OpenPendingProject()
{
	if (m_PendingProjectPath.empty())
		return;
	const std::string path = std::exchange(m_PendingProjectPath, {});
	OpenProject(path, true);
}

bool EditorLayer::OpenProjectFile(const std::filesystem::path& path)
{
	std::string error;
	if (!ProjectSerializer::IsValidProjectFile(path, &error))
	{
		VN_CORE_ERROR("Invalid project file '{}': {}", path.string(), error);
		EditorAppLog::Error("Failed to open project ({}): {}", error, path.string());
		return false;
	}

	if (Project::GetActive())
		CloseProject(true);

	const Ref<Project> project = Ref<Project>::Create();
	if (!ProjectSerializer(project).Deserialize(path))
	{
		VN_CORE_ERROR("Failed to deserialize project file: {}", path.string());
		EditorAppLog::Error("Failed to open project: {}", path.string());
		// Nothing may run without an active project: the untitled one takes the closed one's place.
		EmptyProject();
		return false;
	}

	EditorLog::Clear(EditorLogType::App);
	const std::filesystem::path projectDirectory = project->GetConfig().ProjectDirectory;
	ScriptBuilder::RegenerateProjectScriptSolution(projectDirectory);
	ScriptBuilder::BuildScriptAssembly(project, BuildNotify::Yes, BuildRestore::Restore);

	Project::SetActive(project);
	if (!Project::GetScriptModuleFilePath().empty())
		ScriptEngine::GetMutable().LoadProjectAssembly();
	if (m_PanelManager)
		m_PanelManager->OnProjectChanged(project);

	const bool startSceneOpened = OpenStartScene();
	if (!startSceneOpened)
		NewScene("UntitledScene", "");

	SelectionManager::DeselectAll();
	m_EditorCameraInRuntime = false;
	if (!startSceneOpened)
	{
		for (const Ref<Viewport>& viewport : m_EditorViewports)
			viewport->ResetCamera();
	}
	m_PendingProjectPath.clear();

	m_SolutionPath = projectDirectory / (project->GetConfig().ScriptAssemblyName + ".sln");
	WatchScriptModuleFolder();
	RecordRecentProject(path);
	m_StartupProjectMissing = false;
	return true;
}

bool EditorLayer::OpenStartScene()
{
	const ProjectConfig& config = Project::GetActive()->GetConfig();
	if (config.StartScene.empty())
		return false;
	return OpenScene(config.ProjectDirectory / config.AssetDirectory / config.StartScene, true, false, true);
}

void EditorLayer::WatchScriptModuleFolder()
{
	m_ScriptModuleWatcher.reset();
	const ProjectConfig& config = Project::GetActive()->GetConfig();
	const std::filesystem::path folder = config.ProjectDirectory / config.ScriptModulePath;
	std::error_code error;
	std::filesystem::create_directories(folder, error);
	if (error || !std::filesystem::is_directory(folder, error))
	{
		// The project stays usable; only a rebuilt assembly is no longer noticed.
		VN_CORE_ERROR_TAG(LogTag, "Failed to create script module directory!");
		return;
	}
	m_ScriptModuleWatcher = DirectoryWatcher::Create(folder, [this](const std::filesystem::path& file, DirectoryWatchEvent event) {
		// Only a rewritten assembly counts, and only by its exact extension: a build replaces the
		// file's contents, while new, removed or renamed files are not the loaded assembly.
		if (event == DirectoryWatchEvent::Modified && file.extension() == ".dll")
			RequestCSharpReload();
	});
}

void EditorLayer::RecordRecentProject(const std::filesystem::path& path)
{
	const ProjectConfig& config = Project::GetActive()->GetConfig();
	m_UserPreferences->AddRecentProject({ config.Name, config.Version, path.string(), int64_t(std::time(nullptr)) });
	WriteUserPreferences();
}

void EditorLayer::ForgetRecentProject(const std::filesystem::path& path)
{
	std::vector<RecentProject>& projects = m_UserPreferences->RecentProjects;
	const auto it = std::ranges::find_if(projects, [&](const RecentProject& project) { return project.FilePath == path.string(); });
	if (it == projects.end())
		return;
	projects.erase(it);
	WriteUserPreferences();
}

void EditorLayer::WriteUserPreferences()
{
	// Preferences never read from or written to a file (a layer made for a test) stay in memory.
	if (!m_UserPreferences->FilePath.empty())
		UserPreferencesSerializer(m_UserPreferences).Serialize(m_UserPreferences->FilePath);
}

void EditorLayer::CloseProject(bool unloadProject)
{
	const Ref<Project> project = Project::GetActive();
	if (project && m_PanelManager)
		m_PanelManager->OnProjectClosing(project);

	if (m_SceneState == SceneState::Simulate)
		OnSceneStopSimulation();
	else if (m_SceneState != SceneState::Edit && m_SceneState != SceneState::Loading)
		OnSceneStop();

	if (project)
		SaveProject();

	if (m_PanelManager)
		m_PanelManager->SetSceneContext(nullptr);
	HandSceneToScripts(nullptr);
	MiniAudioEngine::SetSceneContext(nullptr);
	for (const Ref<Viewport>& viewport : m_EditorViewports)
		viewport->OnProjectClosed();

	m_RuntimeScene = nullptr;
	m_CurrentScene = nullptr;
	m_EditorScene = nullptr;
	PhysicsLayerManager::ClearLayers();

	if (unloadProject)
		Project::SetActive(nullptr);
}

void EditorLayer::EmptyProject()
{
	if (Project::GetActive())
		CloseProject(true);

	const Ref<Project> project = Ref<Project>::Create();
	Project::SetActive(project);
	if (m_PanelManager)
		m_PanelManager->OnProjectChanged(project);

	NewScene("UntitledScene", "");
	SelectionManager::DeselectAll();
	for (const Ref<Viewport>& viewport : m_EditorViewports)
		viewport->ResetCamera();
	m_PendingProjectPath.clear();
	// The untitled project has no folder: nothing to watch or build.
	m_ScriptModuleWatcher.reset();
	m_SolutionPath.clear();
}

void EditorLayer::SaveProject()
{
	const Ref<Project> project = Project::GetActive();
	// The untitled project has no file to write, and its empty folder would make the path relative
	// to wherever the program runs.
	if (!project || project->GetConfig().ProjectFileName.empty())
		return;
	const ProjectConfig& config = project->GetConfig();
	ProjectSerializer(project).Serialize(config.ProjectDirectory / config.ProjectFileName);
}

void EditorLayer::UpdateWindowTitle(const std::string& sceneName)
{
	const Ref<Project> project = Project::GetActive();
	std::string title = fmt::format("{0} ({1}) - Pindo Engine {2}", sceneName, project ? project->GetConfig().Name : std::string(), VN_VERSION);

	if (!Application::IsMainThread())
	{
		std::scoped_lock lock(m_PendingWindowTitleMutex);
		m_PendingWindowTitle = std::move(title);
		return;
	}
	if (Application* application = Application::TryGet())
		application->GetWindow()->SetTitle(title);
}

void EditorLayer::ApplyPendingWindowTitle()
{
	std::string title;
	{
		std::scoped_lock lock(m_PendingWindowTitleMutex);
		title = std::exchange(m_PendingWindowTitle, {});
	}
	if (!title.empty())
		Application::Get().GetWindow()->SetTitle(title);
}

} // namespace Vorna
