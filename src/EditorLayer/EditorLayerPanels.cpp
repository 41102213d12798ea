// The editor layer's panels: their registration at attach, the call-backs wired to them, and the
// frame's drawing pass over panels and asset editor windows.
#include "EditorLayer/EditorLayer.h"

#include "EditorLayer/EditorMessageBoxes.h"
#include "EditorLayer/ImGuiDialogWidgets.h"

#include "AgentBridge/Agent/AgentChatPanel.h"
#include "Panels/ContentBrowserPanel.h"
#include "Panels/PlaceholderPanel.h"
#include "Panels/Viewport.h"
#include "Vorna/Editor/AssetEditorPanelInterface.h"
#include "Vorna/ImGui/ImGuiCalls.h"

#include <array>

namespace Vorna {

namespace {

// The widgets the editor's drawn message boxes use; they live as long as any box may draw.
ImGuiDialogWidgets& MessageBoxWidgets()
{
	static ImGuiDialogWidgets widgets;
	return widgets;
}

// One row of the editor's panel list, in registration (menu) order.
struct PanelRegistration
{
	PanelCategory Category;
	const char* ID;
	const char* Name;
	PanelUXMode UXMode;
	bool IsOpenByDefault;
};

constexpr PanelCategory Edit = PanelCategory::Edit;
constexpr PanelCategory View = PanelCategory::View;
constexpr PanelCategory Help = PanelCategory::Help;
constexpr PanelUXMode Advanced = PanelUXMode::Advanced;
constexpr PanelUXMode Simple = PanelUXMode::Simple;
constexpr PanelUXMode Both = PanelUXMode::Both;

// Every panel is registered here; until a panel's own class is part of the editor, a placeholder
// window stands under its id, so menus, layouts and the layout file already see all of them.
constexpr std::array<PanelRegistration, 26> EditorPanels = { {
	{ View, "SceneHierarchyPanel", "Scene Hierarchy", Advanced, false },
	{ View, "ContentBrowserPanel", "Content Browser", Both, true },
	{ Edit, "SettingsPanel", "Settings", Both, false },
	{ View, "ContentVaultPanel", "Content Vault", Both, false },
	{ View, "ContentCreatorPanel", "Content Creator", Both, false },
	{ Edit, "AudioEventsEditor", "Audio Events", Both, false },
	{ View, "ECSDebugPanel", "ECS Debug", Advanced, false },
	{ View, "EditorConsolePanel", "Log", Both, true },
	{ View, "MaterialsPanel", "Material Editor", Both, false },
	{ View, "PhysicsDebugPanel", "Physics Stats", Advanced, false },
	{ View, "AssetManagerPanel", "Asset Manager", Advanced, false },
	{ View, "PhysicsCapturesPanel", "Physics Captures", Advanced, false },
	{ View, "DataPanel", "Observer", Advanced, false },
	{ View, "GrpcPanel", "gRPC Server", Both, false },
	{ View, "MujocoForceToolPanel", "MuJoCo Force Tool", Both, false },
	{ View, "MujocoStatsPanel", "MuJoCo Stats", Both, false },
	// The agent chat panel (its own class, standing in for the full chat until that is built).
	{ View, "AgentPanel", "Agent", Both, false },
	{ Help, "ShortcutsPanel", "Shortcuts", Both, false },
	{ View, "ScriptsPanel", "File Tree", Advanced, false },
	{ View, "DataViewerPanel", "Data Viewer", Both, false },
	{ View, "StatisticsPanel", "Statistics", Both, false },
	{ Help, "LicensesPanel", "Licenses", Both, false },
	{ View, "HubPanel", "PindoHub", Both, false },
	{ View, "PolicyPanel", "Policies", Both, false },
	{ View, "SidebarPanel", "Sidebar", Simple, true },
	{ View, "SceneRendererPanel", "Scene Renderer", Both, false },
} };

constexpr const char* MaterialsPanelID = "MaterialsPanel";

} // namespace

void EditorLayer::RegisterPanels()
{
	for (const PanelRegistration& row : EditorPanels)
	{
		const std::string_view id = row.ID;
		if (id == "AgentPanel")
			RegisterAgentChatPanel(row.Category, row.ID, row.Name, row.UXMode, row.IsOpenByDefault);
		else if (id == "ContentBrowserPanel")
			m_PanelManager->AddPanel<ContentBrowserPanel>(row.Category, row.ID, row.Name, row.UXMode, row.IsOpenByDefault, row.ID, row.Name);
		else
			m_PanelManager->AddPanel<PlaceholderPanel>(row.Category, row.ID, row.Name, row.UXMode, row.IsOpenByDefault, row.ID, row.Name);
		if (id == "ContentBrowserPanel")
			InstallAssetEditorCallbacks();
	}
}

void EditorLayer::RegisterAgentChatPanel(PanelCategory category, const char* id, const char* name, PanelUXMode uxMode, bool isOpenByDefault)
{
	// Agent tool calls over MCP reach the editor through this panel's agent interface, which acts
	// on whatever scene the panels are handed from now on. The content vault is handed to it
	// once the editor has one.
	const Ref<AgentChatPanel> panel = m_PanelManager->AddPanel<AgentChatPanel>(category, id, name, uxMode, isOpenByDefault);
	if (panel)
		panel->GetAgentInterface().SetHost(this);
}

void EditorLayer::InstallAssetEditorCallbacks()
{
	// Opening a material shows the material editor panel; the panel itself then opens the material
	// once its class is part of the editor.
	AssetEditorPanelInterface::SetOpenMaterialCallback([this](UUID materialHandle) {
		(void)materialHandle;
		if (!m_PanelManager)
			return;
		if (PanelData* materials = m_PanelManager->GetPanelData(MaterialsPanelID))
			materials->IsOpen = true;
	});
}

void EditorLayer::UpdateAssetEditors(Timestep timestep)
{
	m_AssetEditorPanelManager.OnUpdate(timestep);
	if (m_Specification.Headless)
		m_AssetEditorPanelManager.OnFrameWithoutDrawing();
}

void EditorLayer::OnImGuiRender()
{
	if (!m_Specification.Headless)
		RunInterfaceFrameWork();
	if (!ImGuiCalls::Get())
	{
		// A window without an ImGui context yet: nothing can be drawn, but requests are still served.
		if (!m_Specification.Headless)
			m_AssetEditorPanelManager.OnFrameWithoutDrawing();
		return;
	}
	for (const Ref<Viewport>& viewport : m_EditorViewports)
	{
		if (viewport->IsViewportVisible())
			viewport->OnImGuiRender();
	}
	if (m_PanelManager)
		m_PanelManager->OnImGuiRender();
	m_AssetEditorPanelManager.OnImGuiRender();
	RenderEditorMessageBoxes(m_EditorPopups, MessageBoxWidgets());
}

} // namespace Vorna
