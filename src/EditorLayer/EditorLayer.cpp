#include "EditorLayer/EditorLayer.h"

#include "AgentBridge/Agent/AgentChatPanel.h"
#include "EditorLayer/CollidersManager.h"
#include "EditorLayer/DevMenuActions.h"
#include "EditorLayer/EditorActions.h"
#include "Panels/Viewport.h"
#include "Vorna/ContentVault/ContentVaultSystem.h"
#include "Vorna/Core/Assert.h"
#include "Vorna/Core/Log.h"
#include "Vorna/Editor/AssetEditorPanelInterface.h"
#include "Vorna/Editor/EntityCreation.h"
#include "Vorna/Editor/UserPreferences.h"
#include "Vorna/ImGui/SplashScreen.h"
#include "Vorna/Platform/DirectoryWatcher.h"
#include "Vorna/Project/Project.h"
#include "Vorna/Project/ProjectSerializer.h"
#include "Vorna/Scene/Scene.h"
#include "Vorna/Scene/Serialization/SceneLoadProgress.h"
#include "Vorna/Scene/Serialization/SceneSerializer.h"

#include <algorithm>
#include <system_error>

namespace Vorna {

namespace {

constexpr const char* LogTag = "EditorLayer";
constexpr const char* MainViewportName = "Viewport 1";

// A recent project counts as gone only when the file system says nothing is there; a folder at
// the path counts as there.
bool IsGone(const std::filesystem::path& path)
{
	std::error_code error;
	const std::filesystem::file_type type = std::filesystem::status(path, error).type();
	return type == std::filesystem::file_type::not_found || type == std::filesystem::file_type::none;
}

} // namespace

EditorLayer::EditorLayer(const Ref<UserPreferences>& userPreferences, const EditorLayerSpecification& specification)
	: Layer("Layer"), m_Specification(specification), m_UserPreferences(userPreferences)
{
	std::erase_if(m_UserPreferences->RecentProjects, [](const RecentProject& project) { return IsGone(project.FilePath); });
	m_MenuBar.AddItem("Edit", "Remove Stale Colliders (Cache)...", [this] { CollidersManager::ShowRemoveStaleCollidersPopup(*this); });
	if (DevMenuActions::IsEnabled())
	{
		m_MenuBar.AddItem("Dev", "Simulate Crash", [] { DevMenuActions::SimulateCrash(); });
		m_MenuBar.AddItem("Dev", "Simulate Hang", [] { DevMenuActions::SimulateHang(); });
	}
}

EditorLayer::~EditorLayer()
{
	if (EditorActions::GetEditorLayer() == this)
		EditorActions::RegisterEditorLayer(nullptr);
	// A running asset-pack build reads the active project: the layer waits for it, and a thread
	// left joinable would end the process.
	if (m_AssetPackBuildFuture.valid())
		m_AssetPackBuildFuture.wait();
	if (m_AssetPackBuildThread.joinable())
		m_AssetPackBuildThread.join();
}

void EditorLayer::SetContentVaultSystem(const Ref<ContentVaultSystem>& vault)
{
	m_ContentVaultSystem = vault;
	if (m_ContentVaultSystem)
		m_ContentVaultSystem->SetStaleColliderCleanup(&CollidersManager::StartRemoveStaleCollidersCleanupAsync);
}

// --- Attach and detach ---

void EditorLayer::OnAttach()
{
	EditorActions::RegisterEditorLayer(this);
	// The release check runs on its own thread; nothing here waits for the network.
	m_VersionService = Ref<EditorVersionService>::Create(SemanticVersion::k_Current);
	m_VersionService->Start();

	SplashScreen::ReportProgress(0.4f, "Creating viewports...");
	CreateViewports();

	SplashScreen::ReportProgress(0.45f, "Creating editor panels...");
	m_PanelManager = std::make_unique<PanelManager>();
	RegisterPanels();
	m_PanelManager->SortPanels();

	SplashScreen::ReportProgress(0.5f, "Loading project...");
	OpenStartupProject();

	m_AssetEditorPanelManager.RegisterDefaultEditors();
	AssetEditorPanelInterface::SetManager(&m_AssetEditorPanelManager);

	if (m_AutoDismissWelcome)
		RequireMainViewport().DismissWelcome();
}

void EditorLayer::OnDetach()
{
	if (m_PanelManager)
		m_PanelManager->Serialize();
	CloseProject(false);
	m_AssetEditorPanelManager.CloseAllEditors();
	AssetEditorPanelInterface::SetManager(nullptr);
	if (EditorActions::GetEditorLayer() == this)
		EditorActions::RegisterEditorLayer(nullptr);
}

void EditorLayer::CreateViewports()
{
	m_EditorViewports.push_back(Ref<Viewport>::Create(MainViewportName, this));
	m_EditorViewports.front()->SetIsVisible(true);
	SetMainViewport(m_EditorViewports.front()->GetName());
}

void EditorLayer::OpenStartupProject()
{
	const std::string& startupProject = m_UserPreferences->StartupProject;
	if (startupProject.empty() || !OpenProject(startupProject, true))
		m_StartupProjectMissing = true;
	if (!Project::GetActive())
		EmptyProject();
	// A project kept active from before (another layer closed it without unloading) has no scene
	// open in this layer: the editor always starts with one to show.
	else if (!m_EditorScene)
		NewScene("UntitledScene", "");
}

// --- Viewports ---

void EditorLayer::SetMainViewport(const std::string& name)
{
	if (m_SceneState != SceneState::Edit)
		return;
	const bool known = std::ranges::any_of(m_EditorViewports, [&](const Ref<Viewport>& viewport) { return viewport->GetName() == name; });
	if (!known)
	{
		VN_CORE_FATAL("Viewport with name: {0} doesn't exist in m_EditorViewports", name);
		VN_CORE_VERIFY(false, "Viewport with name: {0} doesn't exist in m_EditorViewports", name);
	}
	for (const Ref<Viewport>& viewport : m_EditorViewports)
		viewport->SetIsMainViewport(viewport->GetName() == name);
}

Ref<Viewport> EditorLayer::FindMainViewport() const
{
	const auto it = std::ranges::find_if(m_EditorViewports, [](const Ref<Viewport>& viewport) { return viewport->IsMainViewport(); });
	return it != m_EditorViewports.end() ? *it : nullptr;
}

Viewport& EditorLayer::RequireMainViewport() const
{
	const Ref<Viewport> viewport = FindMainViewport();
	if (!viewport)
	{
		VN_CORE_FATAL("No main viewport");
		VN_CORE_VERIFY(false, "No main viewport");
	}
	return *viewport;
}

// --- Panels ---

void EditorLayer::ShowPanel(std::string_view name, PanelCategory category)
{
	if (!m_PanelManager)
		return;
	for (auto& [hash, panel] : m_PanelManager->GetPanels(category))
	{
		if (panel.Name == name)
		{
			panel.IsOpen = true;
			return;
		}
	}
}

// --- Agent host ---

Ref<Scene> EditorLayer::GetCurrentScene() const
{
	return m_CurrentScene;
}

Ref<Viewport> EditorLayer::GetMainViewport()
{
	// Without a window the viewport only keeps the layer's own state: nothing an agent could
	// look through or frame, so agents are told there is none.
	if (m_Specification.Headless)
		return nullptr;
	return FindMainViewport();
}

int32_t EditorLayer::HarnessSceneStateMode() const
{
	return int32_t(m_SceneState);
}

bool EditorLayer::IsInEditMode() const
{
	return m_SceneState == SceneState::Edit;
}

AgentChatPanel* EditorLayer::GetAgentChatPanel() const
{
	if (!m_PanelManager)
		return nullptr;
	return m_PanelManager->GetPanel<AgentChatPanel>("AgentPanel").Raw();
}

bool EditorLayer::OpenProjectAtPath(const std::filesystem::path& path)
{
	return OpenProject(path, true);
}

bool EditorLayer::CreateNewProject(const std::string& name, const std::filesystem::path& directory)
{
	return CreateProject(name, directory);
}

void EditorLayer::ReloadCSharp()
{
	if (m_SceneState != SceneState::Edit && m_SceneState != SceneState::Simulate)
	{
		VN_CORE_WARN_TAG(LogTag, "C# assemblies can't be reloaded while a scene is playing.");
		m_ReloadCSharpPending.store(true, std::memory_order_release);
		return;
	}
	VN_CORE_INFO_TAG(LogTag, "Reloading C# assemblies");
	// The scene keeps its script values across the reload (the engine's shutdown leaves the
	// storage alone); fields kept while their class was missing bind to the new assemblies.
	if (const Ref<Project> project = Project::GetActive())
		project->ReloadScriptEngine();
	if (m_CurrentScene)
	{
		// Fields the rebuild added get their defaults, retyped ones are reset.
		m_CurrentScene->GetScriptStorage().SynchronizeStorage();
		SceneSerializer::ResolveOrphanScriptFields(*m_CurrentScene);
	}
	m_ReloadCSharpPending.store(false, std::memory_order_release);
}

void EditorLayer::SetAutoDismissWelcome(bool dismiss)
{
	m_AutoDismissWelcome = dismiss;
}

// --- Background work ---

bool EditorLayer::StartScriptBuild(std::function<bool()> build)
{
	if (m_ScriptBuildInFlight.load(std::memory_order_acquire))
		return false;
	m_ScriptBuildFuture = std::async(std::launch::async, std::move(build));
	m_ScriptBuildInFlight.store(true, std::memory_order_release);
	return true;
}

} // namespace Vorna
