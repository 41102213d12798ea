// The editor layer's event routing and keyboard shortcuts, driven headless: synthetic key events
// through the layer's OnEvent, key and button state through the input layer, focus and text input
// through a bare ImGui context.

#include "EditorLayer/EditorLayer.h"

#include "Panels/Viewport.h"
#include "Vorna/Asset/AssetManager.h"
#include "Vorna/Core/Application.h"
#include "Vorna/Core/Events/ApplicationEvent.h"
#include "Vorna/Core/Events/EditorEvents.h"
#include "Vorna/Core/Events/KeyEvent.h"
#include "Vorna/Core/Log.h"
#include "Vorna/Core/Window.h"
#include "Vorna/Editor/EditorApplicationSettings.h"
#include "Vorna/Editor/EditorPanel.h"
#include "Vorna/Editor/EditorStack.h"
#include "Vorna/Editor/EntityCreation.h"
#include "Vorna/Editor/SelectionManager.h"
#include "Vorna/Editor/UserMessage.h"
#include "Vorna/Editor/UserPreferences.h"
#include "Vorna/Platform/Input.h"
#include "Vorna/Project/Project.h"
#include "Vorna/Scene/Components.h"
#include "Vorna/Scene/Entity.h"
#include "Vorna/Scene/MeshComponents.h"
#include "Vorna/Scene/Scene.h"
#include "Vorna/Script/ScriptBuilder.h"

#include "Editor/RecordingImGuiCalls.h"
#include "Support/HeadlessApplication.h"
#include "Support/LogFiles.h"
#include "Support/TemporaryFolder.h"
#include "Support/TestFiles.h"

#include <gtest/gtest.h>
#include <imgui.h>

#include <chrono>
#include <functional>
#include <initializer_list>
#include <thread>
#include <vector>

namespace Vorna {

namespace {

using namespace std::chrono_literals;

constexpr KeyCode Key(char c) { return KeyCode(uint16_t(c)); }
constexpr KeyCode LCtrl = KeyCode::LeftControl, RCtrl = KeyCode::RightControl, LAlt = KeyCode::LeftAlt, RAlt = KeyCode::RightAlt;
constexpr KeyCode LShift = KeyCode::LeftShift, RShift = KeyCode::RightShift;

size_t CountOf(const std::string& text, const std::string& part)
{
	size_t count = 0;
	for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size()))
		++count;
	return count;
}

// An editor layer that records where asset reloads went and counts its C# reloads.
class RecordingEditorLayer : public EditorLayer
{
public:
	using EditorLayer::EditorLayer;
	void ReloadCSharp() override { ++Reloads; }
	std::vector<Scene*> ReloadedScenes;
	int Reloads = 0;

protected:
	void OnSceneAssetReloaded(Scene& scene, UUID) override { ReloadedScenes.push_back(&scene); }
};

// A View panel that takes every key event for itself.
class KeyTakingPanel : public EditorPanel
{
public:
	void OnImGuiRender(bool&) override {}
	void OnEvent(Event& event) override
	{
		if (event.GetEventType() == EventType::KeyPressed)
			event.Handled = true;
	}
};

} // namespace

// A headless application with an attached layer (the untitled project and its empty scene), whose
// run copies compile nothing, and a bare ImGui context for focus and text input.
class EditorLayerEventsTest : public TestSupport::TemporaryFolderTest
{
protected:
	void SetUp() override
	{
		TemporaryFolderTest::SetUp();
		Log::Init();
		m_StartDirectory = std::filesystem::current_path();
		std::filesystem::create_directories(m_Root / "work");
		std::filesystem::current_path(m_Root / "work");
		setenv("XDG_CONFIG_HOME", (m_Root / "config").c_str(), 1);
		m_Application = std::make_unique<Application>(TestSupport::HeadlessApplicationSpecification());
		m_Layer = new RecordingEditorLayer(Ref<UserPreferences>::Create(),
			{ .Headless = true, .CompileMujoco = [](Scene&, MujocoCompileProgress&) {} });
		m_Application->PushLayer(m_Layer);
		EditorApplicationSettings::Get().SimpleUX = false;

		m_Context = ImGui::CreateContext();
		ImGuiIO& io = ImGui::GetIO();
		io.IniFilename = nullptr;
		io.DisplaySize = ImVec2(1280.0f, 720.0f);
		io.DeltaTime = 1.0f / 60.0f;
		io.Fonts->Build();
		Input::ResetState();
	}

	void TearDown() override
	{
		ImGui::DestroyContext(m_Context);
		m_Application.reset();
		std::filesystem::current_path(m_StartDirectory);
		unsetenv("XDG_CONFIG_HOME");
		unsetenv("VORNA_DOTNET_EXECUTABLE");
		Log::Shutdown();
		TemporaryFolderTest::TearDown();
	}

	// One ImGui frame in which the named window takes the focus.
	static void FocusWindow(const char* name)
	{
		ImGui::NewFrame();
		ImGui::SetNextWindowFocus();
		ImGui::Begin(name);
		ImGui::End();
		ImGui::Render();
	}

	// Presses `key` with `held` keys down (and the right mouse button when asked), through the
	// layer's event routing; everything is released afterwards. Returns the event's handled flag.
	bool Press(KeyCode key, std::initializer_list<KeyCode> held = {}, int32_t repeat = 0, bool rightMouse = false)
	{
		for (KeyCode k : held)
			Input::SetKeyDown(k, true);
		if (rightMouse)
			Input::SetMouseButtonDown(MouseButton::Right, true);
		KeyPressedEvent event(key, repeat);
		m_Layer->OnEvent(event);
		Input::ResetState();
		return event.Handled;
	}

	Scene& EditedScene() { return *m_Layer->GetEditorScene(); }
	UUID Context() { return EditedScene().GetUUID(); }
	size_t EntityCount()
	{
		size_t count = 0;
		for ([[maybe_unused]] ECS::EntityHandle handle : EditedScene().GetAllEntitiesWith<IDComponent>())
			++count;
		return count;
	}

	bool UpdateUntilState(SceneState state)
	{
		const auto deadline = std::chrono::steady_clock::now() + 10s;
		while (m_Layer->GetSceneState() != state && std::chrono::steady_clock::now() < deadline)
		{
			m_Layer->OnUpdate(1.0f / 60.0f);
			std::this_thread::sleep_for(1ms);
		}
		return m_Layer->GetSceneState() == state;
	}

	// Brings the layer from Edit into `state`.
	void Enter(SceneState state)
	{
		if (state == SceneState::Edit)
			return;
		if (state == SceneState::Simulate)
			m_Layer->OnSceneStartSimulation();
		else
			m_Layer->OnScenePlay();
		if (state == SceneState::Preparing)
			return;
		ASSERT_TRUE(UpdateUntilState(state == SceneState::Simulate ? SceneState::Simulate : SceneState::Play));
		if (state == SceneState::Pause)
			m_Layer->SetScenePaused(true);
		ASSERT_EQ(m_Layer->GetSceneState(), state);
	}

	void BackToEdit()
	{
		if (m_Layer->GetSceneState() == SceneState::Simulate)
			m_Layer->OnSceneStopSimulation();
		else if (m_Layer->GetSceneState() != SceneState::Edit)
			m_Layer->OnSceneStop();
		ASSERT_EQ(m_Layer->GetSceneState(), SceneState::Edit);
	}

	std::filesystem::path m_StartDirectory;
	std::unique_ptr<Application> m_Application;
	RecordingEditorLayer* m_Layer = nullptr;
	ImGuiContext* m_Context = nullptr;
};

// What a shortcut can change, observed before and after the key.
struct Observed
{
	size_t Entities = 0;
	size_t Selected = 0;
	uint64_t UndoCursor = 0;
	bool Clipboard = false;
	bool ConsoleOpen = false;
	bool DataViewerOpen = false;
	size_t SavedMessages = 0;
	SceneState State = SceneState::Edit;
	bool Ejected = false;

	bool operator==(const Observed&) const = default;
};

enum class Effect
{
	None,
	Deleted,    // the selected entity is gone, one record
	Deselected,
	Copied,
	Duplicated, // one more entity, one record
	Undone,     // the last created entity is gone again
	Redone,     // the undone one is back
	Console,    // the log panel's open flag flipped
	DataViewer,
	Saved,      // "Project Saved."
	PlayStarted,
	Stopped,
	Ejected
};

TEST_F(EditorLayerEventsTest, ShortcutTable)
{
	struct Case
	{
		const char* Name;
		KeyCode Key;
		std::initializer_list<KeyCode> Held;
		bool TextInput;
		bool RightMouse;
		int32_t Repeat;
		bool Focused; // the main viewport's window has the focus
		SceneState State;
		Effect Expected;
	};
	const Case cases[] = {
		{ "Delete, viewport focused", KeyCode::Delete, {}, false, false, 0, true, SceneState::Edit, Effect::Deleted },
		{ "Delete while typing", KeyCode::Delete, {}, true, false, 0, true, SceneState::Edit, Effect::None },
		{ "Delete, viewport not focused", KeyCode::Delete, {}, false, false, 0, false, SceneState::Edit, Effect::None },
		{ "Escape deselects", KeyCode::Escape, {}, false, false, 0, true, SceneState::Edit, Effect::Deselected },
		{ "Escape while typing", KeyCode::Escape, {}, true, false, 0, true, SceneState::Edit, Effect::None },
		{ "Ctrl+C", Key('C'), { LCtrl }, false, false, 0, false, SceneState::Edit, Effect::Copied },
		{ "Ctrl+C while typing", Key('C'), { LCtrl }, true, false, 0, false, SceneState::Edit, Effect::None },
		{ "right Ctrl+C never chords", Key('C'), { RCtrl }, false, false, 0, false, SceneState::Edit, Effect::None },
		{ "Ctrl+C, right button held", Key('C'), { LCtrl }, false, true, 0, false, SceneState::Edit, Effect::None },
		{ "Ctrl+C in Play", Key('C'), { LCtrl }, false, false, 0, false, SceneState::Play, Effect::None },
		{ "Ctrl+D", Key('D'), { LCtrl }, false, false, 0, false, SceneState::Edit, Effect::Duplicated },
		{ "Ctrl+D while typing", Key('D'), { LCtrl }, true, false, 0, false, SceneState::Edit, Effect::None },
		{ "Ctrl+Shift+D also opens the data viewer", Key('D'), { LCtrl, LShift }, false, false, 0, false, SceneState::Edit, Effect::Duplicated },
		{ "Ctrl+Shift+D while typing: only the data viewer", Key('D'), { LCtrl, LShift }, true, false, 0, false, SceneState::Edit, Effect::DataViewer },
		{ "Ctrl+Z", Key('Z'), { LCtrl }, false, false, 0, false, SceneState::Edit, Effect::Undone },
		{ "Ctrl+Z auto-repeat", Key('Z'), { LCtrl }, false, false, 1, false, SceneState::Edit, Effect::Undone },
		{ "Ctrl+Z while typing", Key('Z'), { LCtrl }, true, false, 0, false, SceneState::Edit, Effect::None },
		{ "Ctrl+left Shift+Z redoes", Key('Z'), { LCtrl, LShift }, false, false, 0, false, SceneState::Edit, Effect::Redone },
		{ "Ctrl+right Shift+Z undoes", Key('Z'), { LCtrl, RShift }, false, false, 0, false, SceneState::Edit, Effect::Undone },
		{ "Ctrl+Y", Key('Y'), { LCtrl }, false, false, 0, false, SceneState::Edit, Effect::Redone },
		{ "Ctrl+Y while typing", Key('Y'), { LCtrl }, true, false, 0, false, SceneState::Edit, Effect::None },
		{ "Ctrl+S while typing", Key('S'), { LCtrl }, true, false, 0, false, SceneState::Edit, Effect::Saved },
		{ "Ctrl+5", Key('5'), { LCtrl }, false, false, 0, false, SceneState::Edit, Effect::Console },
		{ "right Ctrl+5", Key('5'), { RCtrl }, false, false, 0, false, SceneState::Edit, Effect::None },
		{ "Alt+P in Edit", Key('P'), { LAlt }, false, false, 0, true, SceneState::Edit, Effect::PlayStarted },
		{ "Alt+P while typing", Key('P'), { LAlt }, true, false, 0, true, SceneState::Edit, Effect::PlayStarted },
		{ "Alt+P, viewport not focused", Key('P'), { LAlt }, false, false, 0, false, SceneState::Edit, Effect::None },
		{ "right Alt+P", Key('P'), { RAlt }, false, false, 0, true, SceneState::Edit, Effect::None },
		{ "Alt+P in Play", Key('P'), { LAlt }, false, false, 0, true, SceneState::Play, Effect::Stopped },
		{ "Alt+P in Pause", Key('P'), { LAlt }, false, false, 0, true, SceneState::Pause, Effect::Stopped },
		{ "Alt+P in Preparing", Key('P'), { LAlt }, false, false, 0, true, SceneState::Preparing, Effect::Stopped },
		{ "Alt+P in Simulate starts nothing", Key('P'), { LAlt }, false, false, 0, true, SceneState::Simulate, Effect::None },
		{ "Ctrl+0 in Edit", Key('0'), { LCtrl }, false, false, 0, false, SceneState::Edit, Effect::PlayStarted },
		{ "Ctrl+0 in Play", Key('0'), { LCtrl }, false, false, 0, false, SceneState::Play, Effect::Stopped },
		{ "Ctrl+0 in Simulate", Key('0'), { LCtrl }, false, false, 0, false, SceneState::Simulate, Effect::Stopped },
		{ "Alt+C in Play", Key('C'), { LAlt }, false, false, 0, false, SceneState::Play, Effect::Ejected },
		{ "Alt+C in Pause", Key('C'), { LAlt }, false, false, 0, false, SceneState::Pause, Effect::Ejected },
		{ "Alt+C held (auto-repeat)", Key('C'), { LAlt }, false, false, 1, false, SceneState::Play, Effect::None },
		{ "Alt+C in Edit", Key('C'), { LAlt }, false, false, 0, false, SceneState::Edit, Effect::None },
	};

	for (const Case& c : cases)
	{
		SCOPED_TRACE(c.Name);
		// The world: "Undone" created and undone, "Kept" created, "Crate" selected.
		m_Layer->NewScene("Table", "");
		Scene& scene = EditedScene();
		EditorStack::Get().Emplace<EntityCreation>(EntityCreation::Mode::Created, m_Layer->GetEditorScene(), scene.CreateEntity("Kept"));
		EditorStack::Get().Emplace<EntityCreation>(EntityCreation::Mode::Created, m_Layer->GetEditorScene(), scene.CreateEntity("Undone"));
		EditorStack::Get().Pop();
		SelectionManager::Select(Context(), scene.CreateEntity("Crate").GetUUID());
		const bool hadClipboard = m_Layer->HasEntityClipboard();
		Enter(c.State);

		FocusWindow(c.Focused ? "Viewport 1" : "Elsewhere");
		ImGui::GetIO().WantTextInput = c.TextInput;
		PanelManager& panels = *m_Layer->GetPanelManager();
		const auto observe = [&] {
			return Observed{ EntityCount(), SelectionManager::GetSelectionCount(Context()), EditorStack::Get().GetCursor(), m_Layer->HasEntityClipboard(),
				panels.GetPanelData("EditorConsolePanel")->IsOpen, panels.GetPanelData("DataViewerPanel")->IsOpen,
				size_t(std::ranges::count_if(UserMessage::GetShownMessages(), [](const auto& m) { return m.Text == "Project Saved."; })),
				m_Layer->GetSceneState(), m_Layer->IsEditorCameraInRuntime() };
		};
		Observed expected = observe();
		if (c.Expected == Effect::Copied)
		{
			ASSERT_FALSE(hadClipboard) << "the copy row must come first";
		}

		EXPECT_FALSE(Press(c.Key, c.Held, c.Repeat, c.RightMouse)) << "shortcuts never hide a key";

		switch (c.Expected)
		{
			case Effect::None: break;
			case Effect::Deleted: expected.Entities -= 1, expected.Selected = 0, expected.UndoCursor += 1; break;
			case Effect::Deselected: expected.Selected = 0; break;
			case Effect::Copied: expected.Clipboard = true; break;
			case Effect::Duplicated:
				expected.Entities += 1, expected.UndoCursor += 1;
				if (c.Held.size() == 2)
					expected.DataViewerOpen = !expected.DataViewerOpen;
				break;
			case Effect::Undone: expected.Entities -= 1, expected.UndoCursor -= 1; break;
			case Effect::Redone: expected.Entities += 1, expected.UndoCursor += 1; break;
			case Effect::Console: expected.ConsoleOpen = !expected.ConsoleOpen; break;
			case Effect::DataViewer: expected.DataViewerOpen = !expected.DataViewerOpen; break;
			case Effect::Saved: expected.SavedMessages += 1; break;
			case Effect::PlayStarted: expected.State = SceneState::Preparing, expected.Selected = 0; break; // Play starts with nothing selected
			case Effect::Stopped: expected.State = SceneState::Edit; break;
			case Effect::Ejected: expected.Ejected = !expected.Ejected; break;
		}
		EXPECT_EQ(observe(), expected);
		BackToEdit();
	}
}

TEST_F(EditorLayerEventsTest, PasteMakesFreshCopiesEachTimeAndClearsTheSelection)
{
	Scene& scene = EditedScene();
	const Entity crate = scene.CreateEntity("Crate");
	SelectionManager::Select(Context(), crate.GetUUID());
	Press(Key('C'), { LCtrl });
	const uint64_t cursor = EditorStack::Get().GetCursor();

	Press(Key('V'), { LCtrl });
	Press(Key('V'), { LCtrl });

	EXPECT_EQ(EntityCount(), 3u) << "the clipboard is kept for the next paste";
	EXPECT_EQ(EditorStack::Get().GetCursor(), cursor + 2);
	EXPECT_EQ(SelectionManager::GetSelectionCount(Context()), 0u);
	EditorStack::Get().Pop();
	EXPECT_EQ(EntityCount(), 2u);
}

TEST_F(EditorLayerEventsTest, DeleteSkipsMeshPartsAndPassesOverChildrenOfDeletedParents)
{
	Scene& scene = EditedScene();
	Entity meshPart = scene.CreateEntity("Part");
	meshPart.AddComponent<MeshTagComponent>();
	SelectionManager::Select(Context(), meshPart.GetUUID());
	FocusWindow("Viewport 1");
	const uint64_t records = EditorStack::Get().GetOperationCount();

	Press(KeyCode::Delete);
	EXPECT_EQ(EditorStack::Get().GetOperationCount(), records) << "only mesh parts selected: no record";
	EXPECT_TRUE(scene.TryGetEntityWithUUID(meshPart.GetUUID()));

	SelectionManager::DeselectAll(Context());
	const Entity parent = scene.CreateEntity("Parent");
	const Entity child = scene.CreateChildEntity(parent, "Child");
	const UUID parentID = parent.GetUUID(), childID = child.GetUUID();
	SelectionManager::Select(Context(), parentID);
	SelectionManager::Select(Context(), childID);
	Press(KeyCode::Delete);

	EXPECT_EQ(EditorStack::Get().GetOperationCount(), records + 1) << "one record for both";
	EXPECT_FALSE(scene.TryGetEntityWithUUID(parentID));
	EXPECT_FALSE(scene.TryGetEntityWithUUID(childID));
	EditorStack::Get().Pop();
	const Entity restoredChild = scene.TryGetEntityWithUUID(childID);
	ASSERT_TRUE(restoredChild);
	EXPECT_EQ(restoredChild.GetParentUUID(), parentID) << "undo brings the pair back as it was";
}

TEST_F(EditorLayerEventsTest, DuplicateStopsAtAnInvalidPrefabKeepingOneRecordOfWhatItMade)
{
	Scene& scene = EditedScene();
	const Entity first = scene.CreateEntity("First");
	Entity broken = scene.CreateEntity("Broken");
	broken.AddComponent<PrefabComponent>().Prefab = UUID(987654321);
	const Entity third = scene.CreateEntity("Third");
	for (const Entity& entity : { first, Entity(broken), third })
		SelectionManager::Select(Context(), entity.GetUUID());
	const uint64_t records = EditorStack::Get().GetOperationCount();
	const size_t warnings = CountOf(TestSupport::ReadLogFile("VORNA.log"), "Cannot duplicate an invalid prefab Entity!");

	Press(Key('D'), { LCtrl });

	EXPECT_EQ(EntityCount(), 4u) << "one duplicate, of the first";
	EXPECT_EQ(EditorStack::Get().GetOperationCount(), records + 1);
	EXPECT_EQ(CountOf(TestSupport::ReadLogFile("VORNA.log"), "Cannot duplicate an invalid prefab Entity!"), warnings + 1);
	EXPECT_FALSE(SelectionManager::IsSelected(Context(), first.GetUUID())) << "the duplicate took its place";
	EXPECT_TRUE(SelectionManager::IsSelected(Context(), third.GetUUID())) << "the loop stopped before it";
	EditorStack::Get().Pop();
	EXPECT_EQ(EntityCount(), 3u);
}

TEST_F(EditorLayerEventsTest, StaleSelectionIdsAreSkippedByCopyAndDuplicate)
{
	Scene& scene = EditedScene();
	SelectionManager::Select(Context(), UUID(123456789)); // names no entity
	Press(Key('C'), { LCtrl });
	Press(Key('D'), { LCtrl });
	EXPECT_FALSE(m_Layer->HasEntityClipboard()) << "nothing real was selected";

	SelectionManager::Select(Context(), scene.CreateEntity("Real").GetUUID());
	Press(Key('D'), { LCtrl });
	EXPECT_EQ(EntityCount(), 2u);
}

TEST_F(EditorLayerEventsTest, PanelThatTakesAKeyStopsTheShortcutsButNotTheViewports)
{
	m_Layer->GetPanelManager()->AddPanel<KeyTakingPanel>(PanelCategory::View, "KeyTakingPanel", "Keys", PanelUXMode::Both, true);
	const Viewport& viewport = *m_Layer->GetViewports().front();
	const uint64_t seen = viewport.GetEventCount();
	const bool consoleOpen = m_Layer->GetPanelManager()->GetPanelData("EditorConsolePanel")->IsOpen;

	EXPECT_TRUE(Press(Key('5'), { LCtrl }));

	EXPECT_EQ(viewport.GetEventCount(), seen + 1);
	EXPECT_EQ(m_Layer->GetPanelManager()->GetPanelData("EditorConsolePanel")->IsOpen, consoleOpen);
}

TEST_F(EditorLayerEventsTest, MainViewportTakesEventsWhilePlayingOnlyWhenEjected)
{
	const Viewport& viewport = *m_Layer->GetViewports().front();
	Enter(SceneState::Play);
	const uint64_t seen = viewport.GetEventCount();
	Press(Key('Q'));
	EXPECT_EQ(viewport.GetEventCount(), seen);
	Press(Key('C'), { LAlt }); // ejects
	Press(Key('Q'));
	EXPECT_EQ(viewport.GetEventCount(), seen + 1);
}

TEST_F(EditorLayerEventsTest, WindowCloseStopsWhatRunsAndStaysUnhandled)
{
	for (SceneState state : { SceneState::Play, SceneState::Pause, SceneState::Simulate, SceneState::Edit })
	{
		SCOPED_TRACE(std::string(SceneStateName(state)));
		Enter(state);
		WindowCloseEvent close;
		m_Layer->OnEvent(close);
		EXPECT_FALSE(close.Handled);
		EXPECT_EQ(m_Layer->GetSceneState(), SceneState::Edit);
	}
}

TEST_F(EditorLayerEventsTest, AssetReloadReachesEveryHeldSceneAndStaysUnhandled)
{
	AssetReloadedEvent inEdit(UUID(5));
	m_Layer->OnEvent(inEdit);
	EXPECT_FALSE(inEdit.Handled);
	EXPECT_EQ(m_Layer->ReloadedScenes, std::vector<Scene*>{ m_Layer->GetEditorScene().Raw() });

	Enter(SceneState::Play);
	m_Layer->ReloadedScenes.clear();
	AssetReloadedEvent inPlay(UUID(5));
	m_Layer->OnEvent(inPlay);
	EXPECT_FALSE(inPlay.Handled);
	EXPECT_EQ(m_Layer->ReloadedScenes, (std::vector<Scene*>{ m_Layer->GetEditorScene().Raw(), m_Layer->GetRuntimeScene().Raw() }));
}

TEST_F(EditorLayerEventsTest, TitleBarHitTestAnswersTheDragAreaAndIsAlwaysHandled)
{
	m_Layer->GetTitleBar().SetDragArea({ { 0.0f, 0.0f }, { 800.0f, 40.0f } }, { { { 10.0f, 0.0f }, { 60.0f, 40.0f } } });
	struct Case
	{
		const char* Name;
		float X, Y;
		bool Locked;
		int Expected;
	};
	const Case cases[] = {
		{ "in the drag area", 400.0f, 20.0f, false, 1 },
		{ "on a menu item", 30.0f, 20.0f, false, 0 },
		{ "below the bar", 400.0f, 100.0f, false, 0 },
		{ "cursor locked", 400.0f, 20.0f, true, 0 },
	};
	for (const Case& c : cases)
	{
		SCOPED_TRACE(c.Name);
		Input::SetCursorMode(c.Locked ? CursorMode::Locked : CursorMode::Normal);
		int hit = -1;
		WindowTitleBarHitTestEvent event(c.X, c.Y, hit);
		m_Layer->OnEvent(event);
		EXPECT_TRUE(event.Handled);
		EXPECT_EQ(hit, c.Expected);
	}
}

TEST_F(EditorLayerEventsTest, TheMainViewportDrawsAWindowThatCanHoldTheFocus)
{
	TestSupport::RecordingImGuiCalls calls;
	{
		ScopedImGuiCalls scope(&calls);
		m_Layer->OnImGuiRender();
	}
	ASSERT_FALSE(calls.Calls.empty());
	EXPECT_EQ(calls.Calls.front(), "Begin Viewport 1 0") << "drawn first, before the panels";
}

TEST_F(EditorLayerEventsTest, FullscreenToggleTwiceRestoresTheCurrentModesPanels)
{
	PanelManager& panels = *m_Layer->GetPanelManager();
	// "SidebarPanel" belongs to simple mode only, "SceneHierarchyPanel" to the full editor only.
	panels.GetPanelData("SidebarPanel")->IsOpen = true;
	panels.GetPanelData("SceneHierarchyPanel")->IsOpen = true;
	panels.GetPanelData("ContentBrowserPanel")->IsOpen = true;
	panels.GetPanelData("EditorConsolePanel")->IsOpen = false;
	ASSERT_FALSE(m_Layer->UI_IsFullscreenViewport());

	Press(KeyCode::Space, { LCtrl });
	EXPECT_TRUE(m_Layer->UI_IsFullscreenViewport());
	EXPECT_FALSE(panels.GetPanelData("SidebarPanel")->IsOpen) << "every View panel is hidden";
	Press(KeyCode::Space, { LCtrl });

	EXPECT_TRUE(panels.GetPanelData("SceneHierarchyPanel")->IsOpen);
	EXPECT_TRUE(panels.GetPanelData("ContentBrowserPanel")->IsOpen);
	EXPECT_FALSE(panels.GetPanelData("EditorConsolePanel")->IsOpen);
	EXPECT_FALSE(panels.GetPanelData("SidebarPanel")->IsOpen) << "the other mode's panel stays closed";
}

TEST_F(EditorLayerEventsTest, CtrlBBuildsOnceAtATimeAndReloadsOnceAfterSuccess)
{
	// Without a solution file nothing starts.
	Press(Key('B'), { LCtrl });
	EXPECT_TRUE(ScriptBuilder::GetRecordedCalls().empty());

	Ref<Project> project = Ref<Project>::Create();
	project->GetConfig().ProjectDirectory = m_Root / "Demo";
	project->GetConfig().ScriptAssemblyName = "Demo";
	TestSupport::WriteTextFile(m_Root / "Demo" / "Demo.sln", "");
	Project::SetActiveState(project, Project::GetAssetManager());
	const std::filesystem::path tool = m_Root / "slow-build";
	TestSupport::WriteTextFile(tool, "#!/bin/sh\nsleep 0.5\nexit 0\n");
	std::filesystem::permissions(tool, std::filesystem::perms::owner_all);
	setenv("VORNA_DOTNET_EXECUTABLE", tool.c_str(), 1);
	ScriptBuilder::ClearRecordedCalls();

	Press(Key('B'), { LCtrl });
	Press(Key('B'), { LCtrl });
	const auto deadline = std::chrono::steady_clock::now() + 20s;
	while (m_Layer->Reloads == 0 && std::chrono::steady_clock::now() < deadline)
	{
		// The script folder's watcher sees the assembly written while the build runs.
		m_Layer->RequestCSharpReload();
		m_Layer->OnUpdate(1.0f / 60.0f);
		std::this_thread::sleep_for(5ms);
	}
	for (int i = 0; i < 10; ++i)
		m_Layer->OnUpdate(1.0f / 60.0f);

	EXPECT_EQ(m_Layer->Reloads, 1);
	const std::vector<std::string> calls = ScriptBuilder::GetRecordedCalls();
	EXPECT_EQ(std::ranges::count_if(calls, [](const std::string& call) { return call.starts_with("BuildScriptAssembly"); }), 1) << testing::PrintToString(calls);
	EXPECT_TRUE(m_Layer->StartCSharpBuild()) << "a finished build lets the next one start";
}

} // namespace Vorna
