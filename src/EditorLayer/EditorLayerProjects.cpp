// The editor layer's project operations: opening, closing, the untitled project, saving, and the
// window title that names the project.

#include "EditorLayer/EditorLayer.h"

#include "Panels/Viewport.h"
#include "Vorna/Audio/MiniAudioEngine.h"
#include "Vorna/Core/Application.h"
#include "Vorna/Core/Base.h"
#include "Vorna/Core/Log.h"
#include "Vorna/Core/Window.h"
#include "Vorna/Editor/SelectionManager.h"
#include "Vorna/Physics/PhysicsLayerManager.h"
#include "Vorna/Project/Project.h"
#include "Vorna/Project/ProjectSerializer.h"
#include "Vorna/Scene/Scene.h"
#include "Vorna/Script/ScriptEngine.h"

#include <fmt/format.h>

namespace Vorna {

namespace {

constexpr const char* LogTag = "EditorLayer";

} // namespace

bool EditorLayer::OpenProject(const std::filesystem::path& path, bool)
{
	VN_CORE_WARN_TAG(LogTag, "Opening project files is not available in this build; '{}' was not opened", path.string());
	return false;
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
	ScriptEngine::GetMutable().SetSceneContext(nullptr);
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
