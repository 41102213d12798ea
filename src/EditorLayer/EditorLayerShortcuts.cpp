// The editor's keyboard shortcuts and the selection edits they run. Chords use the left Control,
// Alt and (where it matters) Shift keys only, so the right-hand keys stay free for games and tools.
#include "EditorLayer/EditorLayer.h"

#include "EditorLayer/EditorActions.h"
#include "EditorLayer/EditorImGuiQueries.h"
#include "Panels/Viewport.h"
#include "Vorna/Asset/AssetManager.h"
#include "Vorna/Core/Events/KeyEvent.h"
#include "Vorna/Core/Log.h"
#include "Vorna/Core/Window.h"
#include "Vorna/Editor/EditorApplicationSettings.h"
#include "Vorna/Editor/EditorStack.h"
#include "Vorna/Editor/EntityCreation.h"
#include "Vorna/Editor/SelectionManager.h"
#include "Vorna/Editor/UserMessage.h"
#include "Vorna/Platform/Input.h"
#include "Vorna/Project/Project.h"
#include "Vorna/Scene/Components.h"
#include "Vorna/Scene/Entity.h"
#include "Vorna/Scene/MeshComponents.h"
#include "Vorna/Scene/Scene.h"
#include "Vorna/Scene/ScriptComponent.h"
#include "Vorna/Script/ScriptBuilder.h"
#include "Vorna/Script/ScriptEngine.h"

#include <array>
#include <future>

namespace Vorna {

namespace {

constexpr const char* LogTag = "EditorLayer";
// Where the invalid-prefab box sends the user.
constexpr const char* DocumentationSite = "https://docs.pindoeditor.dev";

// Printable keys by their GLFW codes.
namespace Keys {
constexpr uint16_t Space = 32, Comma = 44, Period = 46, Slash = 47, Equal = 61, LeftBracket = 91, RightBracket = 93, GraveAccent = 96;
constexpr uint16_t Digit0 = 48, Digit1 = 49, Digit2 = 50, Digit3 = 51, Digit4 = 52, Digit5 = 53, Digit9 = 57;
constexpr uint16_t B = 66, C = 67, D = 68, H = 72, I = 73, M = 77, O = 79, P = 80, S = 83, V = 86, Y = 89, Z = 90;
constexpr uint16_t Escape = 256, Tab = 258, Delete = 261;
} // namespace Keys

constexpr std::array<KeyCode, 6> ModifierKeys = { KeyCode::LeftShift, KeyCode::LeftControl, KeyCode::LeftAlt,
	KeyCode::RightShift, KeyCode::RightControl, KeyCode::RightAlt };

// The selected ids of the scene's selection context that still name one of its entities.
std::vector<UUID> SelectedEntityIDs(const Scene& scene)
{
	std::vector<UUID> ids;
	for (UUID id : SelectionManager::GetSelections(scene.GetUUID()))
	{
		if (scene.TryGetEntityWithUUID(id))
			ids.push_back(id);
	}
	return ids;
}

bool IsMeshPart(Entity entity)
{
	return entity.HasComponent<MeshTagComponent>();
}

} // namespace

// What the key handler learns once, before its stages run.
struct EditorLayer::ShortcutFacts
{
	bool TextInput = false;  // a text field has the keyboard
	bool Focused = false;    // the main viewport or the scene hierarchy has the focus
	bool Control = false;    // left Control
	bool Alt = false;        // left Alt
	bool LeftShift = false;
	bool AnyShift = false;
	bool RightMouse = false;
};

bool EditorLayer::OnKeyPressedEvent(KeyPressedEvent& event)
{
	ShortcutFacts facts;
	facts.TextInput = EditorImGui::WantsTextInput();
	// The scene hierarchy's own focus report joins here once its panel is part of the editor.
	facts.Focused = EditorImGui::IsWindowFocused(RequireMainViewport().GetName());
	facts.Control = Input::IsKeyDown(KeyCode::LeftControl);
	facts.Alt = Input::IsKeyDown(KeyCode::LeftAlt);
	facts.LeftShift = Input::IsKeyDown(KeyCode::LeftShift);
	facts.AnyShift = facts.LeftShift || Input::IsKeyDown(KeyCode::RightShift);
	facts.RightMouse = Input::IsMouseButtonDown(MouseButton::Right);

	if (facts.Focused)
		RunFocusedShortcuts(event, facts);
	// With the right button held the editor camera flies, and Control is its "slow" key.
	if (facts.Control && !facts.RightMouse)
		RunControlShortcuts(event, facts);
	RunAlwaysShortcuts(event, facts);
	return false;
}

void EditorLayer::RunFocusedShortcuts(const KeyPressedEvent& event, const ShortcutFacts& facts)
{
	switch (uint16_t(event.GetKeyCode()))
	{
		case Keys::P:
			if (facts.Alt)
				TogglePlayFromKeyboard();
			break;
		case Keys::Escape:
			if (!facts.TextInput)
				SelectionManager::DeselectAll();
			break;
		case Keys::Delete:
			if (!facts.TextInput)
				DeleteSelection();
			break;
		default: break;
	}
}

void EditorLayer::RunControlShortcuts(const KeyPressedEvent& event, const ShortcutFacts& facts)
{
	const uint16_t key = uint16_t(event.GetKeyCode());
	const bool editing = m_SceneState == SceneState::Edit;
	switch (key)
	{
		case Keys::Space: UI_ToggleFullscreenViewport(); break;
		case Keys::Comma: ToggleDockGroup("Left"); break;
		case Keys::Period: ToggleDockGroup("Right"); break;
		case Keys::Slash: ToggleCodeEditorOrOpenScript(); break;
		case Keys::Digit0: TogglePlayOrStop(); break;
		case Keys::Digit1:
		case Keys::Digit2:
		case Keys::Digit3:
		case Keys::Digit4: ShowSidebarPage(key - Keys::Digit1); break;
		case Keys::Digit5: TogglePanelOpen("EditorConsolePanel"); break;
		case Keys::Digit9:
		case Keys::Equal: RunLayoutKey(event.GetKeyCode(), facts.AnyShift); break;
		case Keys::B: StartCSharpBuild(); break;
		case Keys::C:
			if (!facts.TextInput && editing)
				CopySelection();
			break;
		case Keys::D:
			if (!facts.TextInput && editing)
				DuplicateSelection();
			break;
		case Keys::H: RequireMainViewport().ShowWelcome(); break;
		case Keys::I: TogglePanelOpen("ShortcutsPanel"); break;
		case Keys::M: ToggleDockGroup("Bottom"); break;
		case Keys::O: OpenProject(); break;
		case Keys::S: SaveFromKeyboard(); break;
		case Keys::V:
			if (!facts.TextInput && editing)
				PasteClipboard();
			break;
		case Keys::Y:
			if (!facts.TextInput)
				EditorStack::Get().Advance();
			break;
		case Keys::Z:
			if (!facts.TextInput)
			{
				if (facts.LeftShift)
					EditorStack::Get().Advance();
				else
					EditorStack::Get().Pop();
			}
			break;
		case Keys::LeftBracket:
		case Keys::RightBracket: RunLayoutKey(event.GetKeyCode(), facts.AnyShift); break;
		case Keys::GraveAccent: ToggleAllDockGroups(); break;
		default: break;
	}

	if (!facts.LeftShift)
		return;
	if (key == Keys::D)
		TogglePanelOpen("DataViewerPanel");
	else if (key == Keys::S)
		SaveSceneAs();
}

void EditorLayer::RunAlwaysShortcuts(const KeyPressedEvent& event, const ShortcutFacts& facts)
{
	const uint16_t key = uint16_t(event.GetKeyCode());
	const bool firstPress = event.GetRepeatCount() == 0;

	if (facts.Alt && facts.LeftShift && key == Keys::GraveAccent && firstPress)
		ToggleSimpleMode();

	if (key == Keys::Tab && !facts.TextInput && std::ranges::none_of(ModifierKeys, [](KeyCode k) { return Input::IsKeyDown(k); }))
		ToggleDockGroup("Left");

	if (key == Keys::Escape && m_SceneState == SceneState::Play)
		Input::SetCursorMode(CursorMode::Normal);

	const bool running = m_SceneState == SceneState::Play || m_SceneState == SceneState::Pause;
	if (running && facts.Alt && key == Keys::C && firstPress)
		ToggleCameraEjected();
}

// --- Play keys ---

void EditorLayer::TogglePlayFromKeyboard()
{
	switch (m_SceneState)
	{
		case SceneState::Edit: OnScenePlay(); break;
		case SceneState::Play:
		case SceneState::Pause:
		case SceneState::Preparing: OnSceneStop(); break;
		// Starting Play here would make a second run copy over the running simulation or the load.
		case SceneState::Simulate:
		case SceneState::Loading:
			VN_CORE_INFO_TAG(LogTag, "Alt+P ignored in state {}", SceneStateName(m_SceneState));
			break;
	}
}

void EditorLayer::TogglePlayOrStop()
{
	switch (m_SceneState)
	{
		case SceneState::Edit: OnScenePlay(); break;
		case SceneState::Simulate: OnSceneStopSimulation(); break;
		case SceneState::Loading: break;
		case SceneState::Play:
		case SceneState::Pause:
		case SceneState::Preparing: OnSceneStop(); break;
	}
}

// --- Selection edits ---

void EditorLayer::DeleteSelection()
{
	if (!m_EditorScene)
		return;
	std::vector<UUID> doomed;
	for (UUID id : SelectedEntityIDs(*m_EditorScene))
	{
		// Mesh parts belong to their mesh's hierarchy; deleting one alone would break it.
		if (!IsMeshPart(m_EditorScene->TryGetEntityWithUUID(id)))
			doomed.push_back(id);
	}
	if (doomed.empty())
		return;

	// The record snapshots the entities, so it is made before they go.
	EditorStack::Get().Push(std::make_unique<EntityCreation>(EntityCreation::Mode::Deleted, m_EditorScene, doomed));
	for (UUID id : doomed)
	{
		// A child selected with its parent went with the parent.
		const Entity entity = m_EditorScene->TryGetEntityWithUUID(id);
		if (entity && !IsMeshPart(entity))
			m_EditorScene->DestroyEntity(entity, false, true);
	}
}

void EditorLayer::CopySelection()
{
	if (!m_EditorScene)
		return;
	const std::vector<UUID> ids = SelectedEntityIDs(*m_EditorScene);
	if (ids.empty())
		return;
	m_EntityClipboard = std::make_unique<EntityCreation>(EntityCreation::Mode::Deleted, m_EditorScene, ids);
}

void EditorLayer::PasteClipboard()
{
	if (!m_EditorScene || !m_EntityClipboard)
		return;
	std::unique_ptr<EntityCreation> pasted = m_EntityClipboard->CreatePaste(m_EditorScene);
	if (!pasted)
		return;
	SelectionManager::DeselectAll(m_EditorScene->GetUUID());
	EditorStack::Get().Push(std::move(pasted));
}

void EditorLayer::DuplicateSelection()
{
	if (!m_EditorScene)
		return;
	const UUID context = m_EditorScene->GetUUID();
	const std::vector<UUID> ids = SelectedEntityIDs(*m_EditorScene);
	std::vector<UUID> duplicates;
	duplicates.reserve(ids.size());
	for (UUID id : ids)
	{
		const Entity entity = m_EditorScene->GetEntityWithUUID(id);
		if (entity.HasComponent<PrefabComponent>() && !AssetManager::IsAssetHandleValid(entity.GetComponent<PrefabComponent>().Prefab))
		{
			ShowInvalidPrefabMessage(entity.Name());
			break;
		}
		const Entity duplicate = m_EditorScene->DuplicateEntity(entity, false);
		SelectionManager::Deselect(context, id);
		SelectionManager::Select(context, duplicate.GetUUID());
		duplicates.push_back(duplicate.GetUUID());
	}
	// Also after a stop, so the duplicates made before it can be undone.
	EditorStack::Get().Emplace<EntityCreation>(EntityCreation::Mode::Created, m_EditorScene, duplicates);
}

void EditorLayer::ShowInvalidPrefabMessage(const std::string& entityName)
{
	if (m_Specification.Headless)
	{
		VN_CORE_WARN_TAG(LogTag, "Cannot duplicate an invalid prefab Entity! '{}' refers to a prefab the project does not have; fix its "
			"prefab reference first.", entityName);
		return;
	}
	EditorImGui::ShowInvalidPrefabMessageBox(DocumentationSite);
}

// --- Other keyboard actions ---

bool EditorLayer::StartCSharpBuild()
{
	if (m_ScriptBuildInFlight.load(std::memory_order_acquire))
		return false;
	const Ref<Project> project = Project::GetActive();
	if (!project)
		return false;
	const std::filesystem::path directory = project->GetConfig().ProjectDirectory;
	std::error_code error;
	if (!std::filesystem::is_regular_file(directory / (project->GetConfig().ScriptAssemblyName + ".sln"), error))
		return false;
	UserMessage::Show(UserMessage::Type::Info, "Building...", 3.0f);
	// The task touches only what it captured and the script builder.
	return StartScriptBuild([project, directory] {
		ScriptBuilder::RegenerateProjectScriptSolution(directory);
		return ScriptBuilder::BuildScriptAssembly(project, BuildNotify::Yes, BuildRestore::BuildOnly).Succeeded;
	});
}

void EditorLayer::ShowSidebarPage(int page)
{
	if (!m_PanelManager)
		return;
	// The sidebar's pages ("File Tree", "Scene Hierarchy", "gRPC Server", "Observer") are chosen
	// on its own panel class, which is not part of the editor yet; its open flag and the dock
	// group are what the keys can change meanwhile.
	PanelData* sidebar = m_PanelManager->GetPanelData("SidebarPanel");
	if (page == 0)
		ToggleDockGroup("Left");
	else if (sidebar)
		sidebar->IsOpen = true;
}

void EditorLayer::ToggleCodeEditorOrOpenScript()
{
	if (m_CurrentScene && SelectionManager::GetSelectionCount(m_CurrentScene->GetUUID()) > 0)
	{
		const UUID id = SelectionManager::GetSelection(m_CurrentScene->GetUUID(), 0);
		// A stale id names no entity: it has no script to open.
		Entity entity = m_CurrentScene->TryGetEntityWithUUID(id);
		if (entity && entity.HasComponent<ScriptComponent>())
		{
			const UUID script = entity.GetComponent<ScriptComponent>().ScriptID;
			if (ScriptEngine::IsValidScript(entity.Domain(), script))
			{
				const std::filesystem::path source = ScriptEngine::GetInstance().GetScriptSourcePath(script);
				if (!source.empty())
				{
					EditorActions::OpenFileInEditor(source);
					return;
				}
			}
		}
	}
	const std::string& viewportName = RequireMainViewport().GetName();
	if (EditorActions::IsEditorVisible() && !EditorImGui::IsWindowFocused(viewportName))
		EditorImGui::FocusWindow(viewportName);
	else
		EditorActions::SetEditorVisible(true);
}

void EditorLayer::SaveFromKeyboard()
{
	// A focused code editor window saves its own file once the code editor is part of the editor.
	SaveScene();
	SaveProject();
	UserMessage::Show(UserMessage::Type::Success, "Project Saved.", 3.0f);
}

void EditorLayer::TogglePanelOpen(std::string_view panelID)
{
	if (!m_PanelManager)
		return;
	if (PanelData* data = m_PanelManager->GetPanelData(panelID))
		data->IsOpen = !data->IsOpen;
}

void EditorLayer::ToggleSimpleMode()
{
	EditorApplicationSettings& settings = EditorApplicationSettings::Get();
	settings.SimpleUX = !settings.SimpleUX;
	EditorApplicationSettingsSerializer::SaveSettings();
}

void EditorLayer::ToggleDockGroup(std::string_view)
{
}

void EditorLayer::ToggleAllDockGroups()
{
}

void EditorLayer::RunLayoutKey(KeyCode, bool)
{
}

void EditorLayer::OpenFileInEditor(const std::filesystem::path& path)
{
	VN_CORE_INFO_TAG(LogTag, "No code editor to open '{}' in", path.string());
}

void EditorLayer::ReloadCurrentFile()
{
}

} // namespace Vorna
