#include "EditorLayer/EditorActions.h"

#include "EditorLayer/EditorImGuiQueries.h"
#include "EditorLayer/EditorLayer.h"
#include "Vorna/Editor/EditorApplicationSettings.h"
#include "Vorna/Project/Project.h"

#include <string>
#include <string_view>
#include <system_error>

namespace Vorna {

EditorLayer* EditorActions::s_EditorLayer = nullptr;

namespace {

PanelData* FindPanelData(std::string_view id)
{
	EditorLayer* layer = EditorActions::GetEditorLayer();
	PanelManager* panels = layer ? layer->GetPanelManager() : nullptr;
	return panels ? panels->GetPanelData(id) : nullptr;
}

void SetPanelOpen(std::string_view id, bool open)
{
	if (PanelData* data = FindPanelData(id))
		data->IsOpen = open;
}

bool IsPanelOpen(std::string_view id)
{
	const PanelData* data = FindPanelData(id);
	return data && data->IsOpen;
}

// Panels draw their window as "<name>###<id>", so the name stays stable while the label changes.
void FocusPanelWindow(std::string_view id)
{
	if (const PanelData* data = FindPanelData(id))
		EditorImGui::FocusWindow(std::string(data->Name) + "###" + data->ID);
}

bool IsSimpleMode()
{
	return EditorApplicationSettings::Get().SimpleUX;
}

} // namespace

void EditorActions::RegisterEditorLayer(EditorLayer* layer)
{
	s_EditorLayer = layer;
}

EditorLayer* EditorActions::GetEditorLayer()
{
	return s_EditorLayer;
}

void EditorActions::OpenFileInEditor(const std::filesystem::path& path)
{
	if (s_EditorLayer)
		s_EditorLayer->OpenFileInEditor(path);
}

void EditorActions::ReloadCurrentFile()
{
	if (s_EditorLayer)
		s_EditorLayer->ReloadCurrentFile();
}

void EditorActions::SetEditorVisible(bool visible)
{
	// The code editor windows are not part of the editor yet: there is nothing to focus or close.
	(void)visible;
}

bool EditorActions::IsEditorVisible()
{
	return s_EditorLayer && s_EditorLayer->HasOpenCodeEditorFiles();
}

void EditorActions::SetAgentVisible(bool visible)
{
	SetPanelOpen("AgentPanel", visible);
}

bool EditorActions::IsAgentVisible()
{
	return IsPanelOpen("AgentPanel");
}

void EditorActions::FocusSceneHierarchyPanel()
{
	if (!s_EditorLayer)
		return;
	// The left dock group opens once the dock manager is part of the editor; in simple mode the
	// hierarchy is a page of the sidebar, whose own class is not part of it yet.
	SetPanelOpen("SceneHierarchyPanel", true);
	FocusPanelWindow("SceneHierarchyPanel");
}

bool EditorActions::IsSceneHierarchyVisible()
{
	// In simple mode the hierarchy is the sidebar's page 1; without the sidebar's own class no page shows.
	if (IsSimpleMode())
		return false;
	return IsPanelOpen("SceneHierarchyPanel");
}

void EditorActions::ShowInFileTree(const std::filesystem::path& path)
{
	if (!s_EditorLayer || path.empty())
		return;
	SetPanelOpen("SidebarPanel", true);
	if (!IsSimpleMode())
		SetPanelOpen("ScriptsPanel", true);
	FocusPanelWindow(IsSimpleMode() ? "SidebarPanel" : "ScriptsPanel");
}

void EditorActions::ShowInContentBrowser(const std::filesystem::path& path)
{
	if (!s_EditorLayer || path.empty())
		return;
	SetPanelOpen("ContentBrowserPanel", true);
	FocusPanelWindow("ContentBrowserPanel");
}

bool EditorActions::IsPathInActiveAssetDirectory(const std::filesystem::path& path)
{
	if (path.empty() || !Project::GetActive())
		return false;
	// Both sides resolved, so "Assets/../../x" and a link that points out of the folder are outside
	// (a plain lexical comparison would call them inside).
	std::error_code error;
	const std::filesystem::path absolute = std::filesystem::absolute(path, error);
	if (error)
		return false;
	const std::filesystem::path resolved = std::filesystem::weakly_canonical(absolute, error);
	if (error)
		return false;
	const std::filesystem::path assets = std::filesystem::weakly_canonical(Project::GetActiveAssetDirectory(), error);
	if (error)
		return false;
	const std::filesystem::path relative = resolved.lexically_relative(assets);
	const std::string text = relative.generic_string();
	return !text.empty() && text.front() != '.';
}

void EditorActions::OpenProject(const std::filesystem::path& path)
{
	if (s_EditorLayer)
		s_EditorLayer->OpenProject(path, true);
}

bool EditorActions::IsActiveProjectFile(const std::filesystem::path& path)
{
	const Ref<Project> project = Project::GetActive();
	if (path.empty() || !project)
		return false;
	const ProjectConfig& config = project->GetConfig();
	std::error_code error;
	const bool same = std::filesystem::equivalent(path, config.ProjectDirectory / config.ProjectFileName, error);
	return !error && same;
}

} // namespace Vorna
