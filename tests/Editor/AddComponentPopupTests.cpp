#include "Vorna/Editor/AddComponentPopup.h"

#include "Vorna/Editor/EditorApplicationSettings.h"
#include "Vorna/Editor/EditorStack.h"
#include "Vorna/Renderer/Font.h"
#include "Vorna/Scene/AudioComponents.h"
#include "Vorna/Scene/CameraComponent.h"
#include "Vorna/Scene/EntityTemplates.h"
#include "Vorna/Scene/LightComponents.h"
#include "Vorna/Scene/MeshComponents.h"
#include "Vorna/Scene/MujocoComponents.h"
#include "Vorna/Scene/PhysicsComponents.h"
#include "Vorna/Scene/Renderer2DComponents.h"
#include "Vorna/Scene/Scene.h"
#include "Vorna/Scene/SceneSettings.h"

#include "ImGui/ImGuiExFrameDriver.h"

#include <gtest/gtest.h>
#include <imgui.h>
#include <imgui_internal.h>

#include <algorithm>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Vorna {

namespace {

using Testing::ImGuiExFrameDriver;

// Every label the popup can offer, in its order.
const std::vector<std::string> AllLabels = {
	"Camera", "Mesh", "Static Mesh", "Directional Light", "Point Light", "Spot Light", "Sky Light", "Script", "Text",
	"Sprite Renderer", "Animation", "Box2D RigidBody", "Box2D Box Collider", "Box2D Circle Collider", "Jolt RigidBody",
	"Jolt Character Controller", "Jolt Compound Collider", "Jolt Box Collider", "Jolt Sphere Collider",
	"Jolt Capsule Collider", "Jolt Mesh Collider", "Audio", "Audio Listener", "Tile Renderer", "Task", "Metadata",
	"MuJoCo Box Collider", "MuJoCo Sphere Collider", "MuJoCo Capsule Collider", "MuJoCo Cylinder Collider",
	"MuJoCo Mesh Collider", "MuJoCo Joint Component", "MuJoCo Equality Constraint", "RobotController",
};

std::vector<std::string> Without(std::vector<std::string> labels, const std::vector<std::string>& removed)
{
	std::erase_if(labels, [&](const std::string& label) { return std::find(removed.begin(), removed.end(), label) != removed.end(); });
	return labels;
}

const std::vector<std::string> Box2DLabels = { "Box2D RigidBody", "Box2D Box Collider", "Box2D Circle Collider" };
const std::vector<std::string> JoltLabels = { "Jolt RigidBody", "Jolt Character Controller", "Jolt Compound Collider",
	"Jolt Box Collider", "Jolt Sphere Collider", "Jolt Capsule Collider", "Jolt Mesh Collider" };
const std::vector<std::string> MujocoLabels = { "MuJoCo Box Collider", "MuJoCo Sphere Collider", "MuJoCo Capsule Collider",
	"MuJoCo Cylinder Collider", "MuJoCo Mesh Collider", "MuJoCo Joint Component", "MuJoCo Equality Constraint", "RobotController" };
const std::vector<std::string> SimpleUXHidden = { "Sprite Renderer", "Animation", "Audio", "Audio Listener", "Tile Renderer" };

// An edited scene with every physics back end on, the editor's SimpleUX setting off for the test,
// and the program's undo stack, whose cursor each test reads relative to where it started.
struct AddComponentPopupScene : ::testing::Test
{
	AddComponentPopupScene()
	{
		SavedSimpleUX = std::exchange(EditorApplicationSettings::Get().SimpleUX, false);
		SetBackEnds(true, true, true);
	}
	~AddComponentPopupScene() override
	{
		EditorApplicationSettings::Get().SimpleUX = SavedSimpleUX;
		Font::SetDefaultFont(nullptr);
	}

	void SetBackEnds(bool box2D, bool jolt, bool mujoco)
	{
		SceneSettings& settings = EditedScene->GetSettings();
		settings.Box2DSettings.Enabled = box2D;
		settings.JoltSettings.Enabled = jolt;
		settings.MujocoSettings.Enabled = mujoco;
	}

	Entity Create(const char* name) { return EditedScene->CreateEntity(name); }

	const AddComponentPopup::Entry& EntryOf(const char* label) const
	{
		const AddComponentPopup::Entry* entry = Popup.FindEntry(label);
		EXPECT_NE(entry, nullptr) << label;
		return *entry;
	}

	std::vector<std::string> VisibleLabels(const std::vector<UUID>& selection, std::string_view search = {}) const
	{
		std::vector<std::string> labels;
		for (const AddComponentPopup::Entry& entry : Popup.GetEntries())
		{
			if (AddComponentPopup::IsVisible(entry, *EditedScene, selection, EditorApplicationSettings::Get().SimpleUX, search))
				labels.push_back(entry.Label);
		}
		return labels;
	}

	// Undo steps taken since the test began.
	int64_t Steps() const { return int64_t(EditorStack::Get().GetCursor()) - int64_t(StartCursor); }

	bool SavedSimpleUX = false;
	Ref<Scene> EditedScene = Ref<Scene>::Create("AddComponentPopupScene", true);
	AddComponentPopup Popup;
	uint64_t StartCursor = EditorStack::Get().GetCursor();
};

} // namespace

TEST_F(AddComponentPopupScene, VisibilityFollowsBackEndsSimpleUXSearchAndExclusions)
{
	const Entity bare = Create("Bare");
	Entity staticMesh = Create("StaticMesh");
	staticMesh.AddComponent<StaticMeshComponent>();
	Entity tagged = Create("Tagged");
	tagged.AddComponent<StaticMeshComponent>();
	tagged.AddComponent<MeshTagComponent>();
	const std::vector<std::string> lights = { "Directional Light", "Point Light", "Spot Light", "Sky Light" };

	struct Case
	{
		const char* Name;
		bool Box2D, Jolt, Mujoco, SimpleUX;
		Entity Selected;
		const char* Search;
		std::vector<std::string> Expected;
	};
	const Case cases[] = {
		{ "everything on", true, true, true, false, bare, "", AllLabels },
		{ "Box2D off", false, true, true, false, bare, "", Without(AllLabels, Box2DLabels) },
		{ "Jolt off", true, false, true, false, bare, "", Without(AllLabels, JoltLabels) },
		{ "MuJoCo off", true, true, false, false, bare, "", Without(AllLabels, MujocoLabels) },
		{ "SimpleUX", true, true, true, true, bare, "", Without(AllLabels, SimpleUXHidden) },
		{ "no spaces", true, true, true, false, bare, "pointlight", { "Point Light" } },
		{ "as labelled", true, true, true, false, bare, "Point Light", { "Point Light" } },
		{ "upper case with a space", true, true, true, false, bare, "POINT li", { "Point Light" } },
		{ "one word", true, true, true, false, bare, "light", lights },
		{ "no match", true, true, true, false, bare, "zzz", {} },
		{ "static mesh alone keeps Mesh", true, true, true, false, staticMesh, "mesh", { "Mesh", "Jolt Mesh Collider", "MuJoCo Mesh Collider" } },
		{ "static mesh and tag block Mesh", true, true, true, false, tagged, "mesh", { "Jolt Mesh Collider", "MuJoCo Mesh Collider" } },
	};
	for (const Case& c : cases)
	{
		SetBackEnds(c.Box2D, c.Jolt, c.Mujoco);
		EditorApplicationSettings::Get().SimpleUX = c.SimpleUX;
		EXPECT_EQ(VisibleLabels({ c.Selected.GetUUID() }, c.Search), c.Expected) << c.Name;
	}

	// Box2D and Jolt on, MuJoCo off: 26 entries, 21 of them in the simplified interface.
	SetBackEnds(true, true, false);
	EditorApplicationSettings::Get().SimpleUX = false;
	EXPECT_EQ(VisibleLabels({ bare.GetUUID() }).size(), 26u);
	EditorApplicationSettings::Get().SimpleUX = true;
	EXPECT_EQ(VisibleLabels({ bare.GetUUID() }).size(), 21u);
	EditorApplicationSettings::Get().SimpleUX = false;

	// Nothing is offered to no one; a stale id is skipped, not fatal.
	SetBackEnds(true, true, true);
	EXPECT_TRUE(VisibleLabels({}).empty());
	EXPECT_TRUE(VisibleLabels({ UUID(12345) }).empty());
	EXPECT_EQ(VisibleLabels({ UUID(12345), tagged.GetUUID() }, "Static"), (std::vector<std::string>{}));
	EXPECT_EQ(VisibleLabels({ UUID(12345), staticMesh.GetUUID(), bare.GetUUID() }, "Static"), (std::vector<std::string>{ "Static Mesh" }));
}

TEST_F(AddComponentPopupScene, UndoAndRedoKeepTheValuesTheUserGave)
{
	Entity entity = Create("Camera holder");
	EntryOf("Camera").AddTo(entity);
	ASSERT_TRUE(entity.HasComponent<CameraComponent>());
	entity.GetComponent<CameraComponent>().Camera.SetPerspectiveVerticalFOV(70.0f);
	EditorStack::Get().Pop();
	EXPECT_FALSE(entity.HasComponent<CameraComponent>());
	EditorStack::Get().Advance();
	ASSERT_TRUE(entity.HasComponent<CameraComponent>());
	EXPECT_FLOAT_EQ(entity.GetComponent<CameraComponent>().Camera.GetPerspectiveVerticalFOV(), 70.0f);
	EXPECT_EQ(Steps(), 1);

	// A second add of the same type is refused, never fatal, and records nothing.
	EntryOf("Camera").AddTo(entity);
	EXPECT_EQ(Steps(), 1);

	// Text takes the default font; redo restores the handle it had, not whatever is default then.
	Ref<Font> font = Ref<Font>::Create("Default", Buffer());
	font->Handle = 4242;
	Font::SetDefaultFont(font);
	EntryOf("Text").AddTo(entity);
	EXPECT_EQ(entity.GetComponent<TextComponent>().FontHandle, UUID(4242));
	EditorStack::Get().Pop();
	Ref<Font> other = Ref<Font>::Create("Other", Buffer());
	other->Handle = 99;
	Font::SetDefaultFont(other);
	EditorStack::Get().Advance();
	EXPECT_EQ(entity.GetComponent<TextComponent>().FontHandle, UUID(4242));
}

TEST_F(AddComponentPopupScene, InitializersRunOnAddOnlyAndStayOutOfTheRecord)
{
	// MuJoCo mesh collider: the decomposition comes along once; undo takes the collider only.
	Entity robot = Create("Robot");
	EntryOf("MuJoCo Mesh Collider").AddTo(robot);
	EXPECT_TRUE(robot.HasComponent<MujocoMeshColliderComponent>());
	EXPECT_TRUE(robot.HasComponent<PhysicsDecompositionComponent>());
	EXPECT_EQ(Steps(), 1);
	EditorStack::Get().Pop();
	EXPECT_FALSE(robot.HasComponent<MujocoMeshColliderComponent>());
	EXPECT_TRUE(robot.HasComponent<PhysicsDecompositionComponent>());
	EditorStack::Get().Advance();
	EXPECT_TRUE(robot.HasComponent<MujocoMeshColliderComponent>());
	// An existing decomposition is kept as the user set it.
	Entity tuned = Create("Tuned");
	tuned.AddComponent<PhysicsDecompositionComponent>().ConvexMaxHulls = 7;
	EntryOf("MuJoCo Mesh Collider").AddTo(tuned);
	EXPECT_EQ(tuned.GetComponent<PhysicsDecompositionComponent>().ConvexMaxHulls, 7);

	// Compound collider: the descendants depth first, the entity itself last; redo keeps the list
	// of the undo even after the children changed.
	Entity root = Create("Root");
	Entity a = EditedScene->CreateChildEntity(root, "A");
	Entity a1 = EditedScene->CreateChildEntity(a, "A1");
	Entity b = EditedScene->CreateChildEntity(root, "B");
	EntryOf("Jolt Compound Collider").AddTo(root);
	const std::vector<UUID> expected = { a.GetUUID(), a1.GetUUID(), b.GetUUID(), root.GetUUID() };
	EXPECT_EQ(root.GetComponent<CompoundColliderComponent>().CompoundedColliderEntities, expected);
	EditorStack::Get().Pop();
	EditedScene->CreateChildEntity(root, "C");
	EditorStack::Get().Advance();
	EXPECT_EQ(root.GetComponent<CompoundColliderComponent>().CompoundedColliderEntities, expected);

	// Audio listener: the scene's first listener is active, a second one is not.
	Entity ears = Create("Ears");
	Entity spare = Create("Spare");
	EntryOf("Audio Listener").AddTo(ears);
	EntryOf("Audio Listener").AddTo(spare);
	EXPECT_TRUE(ears.GetComponent<AudioListenerComponent>().Active);
	EXPECT_FALSE(spare.GetComponent<AudioListenerComponent>().Active);

	// Jolt mesh collider on an entity without a mesh: an empty collider handle.
	Entity bare = Create("Bare");
	EntryOf("Jolt Mesh Collider").AddTo(bare);
	EXPECT_EQ(bare.GetComponent<MeshColliderComponent>().ColliderHandle, UUID(0));
}

TEST_F(AddComponentPopupScene, AddingToASelectionSkipsHoldersAndStaleIdsOneStepPerEntity)
{
	Entity holder = Create("Holder");
	holder.AddComponent<CameraComponent>();
	Entity other = Create("Other");
	EXPECT_EQ(AddComponentPopup::AddToSelection(EntryOf("Camera"), *EditedScene, std::vector<UUID>{ holder.GetUUID(), UUID(777), other.GetUUID() }), 1u);
	EXPECT_TRUE(other.HasComponent<CameraComponent>());
	EXPECT_EQ(Steps(), 1);
	EditorStack::Get().Pop();
	EXPECT_FALSE(other.HasComponent<CameraComponent>());
	EXPECT_TRUE(holder.HasComponent<CameraComponent>());

	// A new addition drops the undone step; undo after the scene is gone warns and goes on.
	EntryOf("Point Light").AddTo(other);
	EXPECT_FALSE(EditorStack::Get().CanRedo());
	EditedScene = nullptr;
	EditorStack::Get().Pop();
	EXPECT_EQ(Steps(), 0);
}

namespace {

// The popup drawn in a headless ImGui context: each frame opens it when asked and draws it inside
// one panel window, as the inspector does.
struct AddComponentPopupFrames : AddComponentPopupScene
{
	void Frame()
	{
		Driver.Frame([&] {
			if (std::exchange(OpenRequested, false))
				Popup.Open();
			Draw();
		});
	}
	// As the inspector draws it: 250 pixels wide, at most 600 high.
	void Draw()
	{
		ImGui::SetNextWindowSizeConstraints(ImVec2(250.0f, 50.0f), ImVec2(250.0f, 600.0f));
		Popup.Draw(EditedScene, Selection, 600.0f);
		Open = Popup.IsOpen();
	}
	// Opens the popup and lets its search box take the focus.
	void OpenPopup()
	{
		OpenRequested = true;
		for (int i = 0; i < 3; ++i)
			Frame();
	}
	void Type(const char* text)
	{
		Driver.Type(text);
		Frame();
	}
	void Tap(ImGuiKey key)
	{
		Driver.Key(key, true);
		Frame();
		Driver.Key(key, false);
		Frame();
	}

	// The list box of the last frame (the popup's one child window), or null.
	static ImGuiWindow* ListBox()
	{
		for (ImGuiWindow* window : GImGui->Windows)
		{
			if ((window->Flags & ImGuiWindowFlags_ChildWindow) && window->Active && window->ParentWindow
				&& (window->ParentWindow->Flags & ImGuiWindowFlags_Popup))
				return window;
		}
		return nullptr;
	}
	// Rows drawn in the last frame: the height the list's items took, over the row height.
	static int DrawnRows()
	{
		ImGuiWindow* list = ListBox();
		return list ? int((list->DC.CursorMaxPos.y - list->DC.CursorStartPos.y) / AddComponentPopup::RowHeight + 0.5f) : -1;
	}

	ImGuiExFrameDriver Driver;
	std::vector<UUID> Selection;
	bool OpenRequested = false;
	bool Open = false;
};

} // namespace

TEST_F(AddComponentPopupFrames, TypingAndEnterAddToEverySelectedEntityOneUndoStepEach)
{
	const Entity first = Create("First");
	const Entity second = Create("Second");
	const Entity third = Create("Third");
	Selection = { first.GetUUID(), UUID(31337), second.GetUUID(), third.GetUUID() };
	OpenPopup();
	ASSERT_TRUE(Open);
	Type("pointli");
	EXPECT_EQ(Popup.GetSearchText(), "pointli");
	EXPECT_EQ(Popup.GetSelectedIndex(), 0);
	EXPECT_EQ(DrawnRows(), 1);
	Tap(ImGuiKey_Enter);
	EXPECT_FALSE(Open);
	for (Entity entity : { first, second, third })
		EXPECT_TRUE(entity.HasComponent<PointLightComponent>());
	EXPECT_EQ(Steps(), 3);

	// Undo removes them latest entity first.
	const std::vector<std::vector<bool>> afterEachUndo = { { true, true, false }, { true, false, false }, { false, false, false } };
	for (const std::vector<bool>& expected : afterEachUndo)
	{
		EditorStack::Get().Pop();
		EXPECT_EQ((std::vector<bool>{ first.HasComponent<PointLightComponent>(), second.HasComponent<PointLightComponent>(), third.HasComponent<PointLightComponent>() }), expected);
	}
}

TEST_F(AddComponentPopupFrames, KeyboardSelectionFollowsTheRules)
{
	const Entity entity = Create("Entity");
	Selection = { entity.GetUUID() };
	using Step = std::function<void(AddComponentPopupFrames&)>;
	const auto keys = [](ImGuiKey key, int times) { return Step([=](AddComponentPopupFrames& f) { for (int i = 0; i < times; ++i) f.Tap(key); }); };
	const auto type = [](const char* text) { return Step([=](AddComponentPopupFrames& f) { f.Type(text); }); };
	struct Case
	{
		const char* Name;
		std::vector<Step> Steps;
		int32_t Selected;
	};
	const Case cases[] = {
		{ "many: nothing selected at first", {}, -1 },
		{ "down from none", { keys(ImGuiKey_DownArrow, 1) }, 0 },
		{ "down moves on", { keys(ImGuiKey_DownArrow, 3) }, 2 },
		{ "up from none", { keys(ImGuiKey_UpArrow, 1) }, 0 },
		{ "up at the first", { keys(ImGuiKey_DownArrow, 1), keys(ImGuiKey_UpArrow, 1) }, 0 },
		{ "up moves back", { keys(ImGuiKey_DownArrow, 4), keys(ImGuiKey_UpArrow, 1) }, 2 },
		{ "down at the last", { type("light"), keys(ImGuiKey_DownArrow, 6) }, 3 },
		{ "typing resets to the first", { keys(ImGuiKey_DownArrow, 3), type("l") }, 0 },
		{ "one match is selected", { type("pointli"), keys(ImGuiKey_DownArrow, 2) }, 0 },
		{ "no match", { type("zzz"), keys(ImGuiKey_DownArrow, 1) }, -1 },
	};
	for (const Case& c : cases)
	{
		OpenPopup();
		for (const Step& step : c.Steps)
			step(*this);
		EXPECT_EQ(Popup.GetSelectedIndex(), c.Selected) << c.Name;
		Tap(ImGuiKey_Escape);
		EXPECT_FALSE(Open) << c.Name;
	}
	EXPECT_EQ(Steps(), 0);

	// A filter that shrinks under the selection moves it to the last visible entry.
	OpenPopup();
	keys(ImGuiKey_DownArrow, 34)(*this);
	EXPECT_EQ(Popup.GetSelectedIndex(), 33);
	SetBackEnds(true, true, false);
	Frame();
	EXPECT_EQ(Popup.GetSelectedIndex(), 25);
	EXPECT_EQ(DrawnRows(), 26);
}

TEST_F(AddComponentPopupFrames, OnlyEnterAndClicksChooseAndReopeningStartsAfresh)
{
	Entity entity = Create("Entity");
	Selection = { entity.GetUUID() };
	OpenPopup();
	Type("pointli");
	Tap(ImGuiKey_KeypadEnter);
	EXPECT_FALSE(entity.HasComponent<PointLightComponent>());
	Tap(ImGuiKey_Escape);
	EXPECT_FALSE(Open);
	EXPECT_FALSE(entity.HasComponent<PointLightComponent>());

	OpenPopup();
	EXPECT_EQ(Popup.GetSearchText(), "");
	EXPECT_EQ(Popup.GetSelectedIndex(), -1);
	EXPECT_EQ(DrawnRows(), 34);

	// A click on the second row ("Mesh") adds it.
	const ImGuiWindow* list = ListBox();
	ASSERT_NE(list, nullptr);
	const ImVec2 origin = list->DC.CursorStartPos;
	Driver.Click(ImVec2(origin.x + 20.0f, origin.y + 1.5f * AddComponentPopup::RowHeight), [&] { Draw(); });
	EXPECT_TRUE(entity.HasComponent<MeshComponent>());
	EXPECT_FALSE(Open);
	EXPECT_EQ(Steps(), 1);
}

TEST_F(AddComponentPopupFrames, ListShowsTheOfferedRowsOrTheEmptyMessage)
{
	const Entity bare = Create("Bare");
	SetBackEnds(true, true, false);
	Selection = { bare.GetUUID() };
	OpenPopup();
	EXPECT_EQ(DrawnRows(), 26);
	EditorApplicationSettings::Get().SimpleUX = true;
	Frame();
	EXPECT_EQ(DrawnRows(), 21);
	Tap(ImGuiKey_Escape);

	// Nothing selected: the message, in a list three rows high.
	Selection.clear();
	OpenPopup();
	std::string logged;
	Driver.Frame([&] {
		ImGui::LogToBuffer();
		Draw();
		logged = GImGui->LogBuffer.c_str();
		ImGui::LogFinish();
	});
	EXPECT_NE(logged.find("No matching components"), std::string::npos) << logged;
	const ImGuiWindow* list = ListBox();
	ASSERT_NE(list, nullptr);
	const ImVec2 padding = ImGui::GetStyle().FramePadding; // the popup frames its list with the mean
	EXPECT_FLOAT_EQ(list->Size.y, 3.0f * AddComponentPopup::RowHeight + (padding.x + padding.y));
}

} // namespace Vorna
