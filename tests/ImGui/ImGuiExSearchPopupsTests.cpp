#include "ImGui/ImGuiExFrameDriver.h"
#include "ImGui/ImGuiExPickerProbe.h"
#include "Support/MetadataScriptHost.h"

#include "Vorna/Asset/AssetManager/EditorAssetManager.h"
#include "Vorna/ImGui/ImGuiExSearchPopups.h"
#include "Vorna/ImGui/ImGuiExUIKit.h"
#include "Vorna/Project/Project.h"
#include "Vorna/Scene/Entity.h"
#include "Vorna/Scene/Scene.h"
#include "Vorna/Script/ScriptEngine.h"

#include <gtest/gtest.h>
#include <gmock/gmock.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include <unistd.h>

namespace Vorna {

namespace {

using Testing::ImGuiExFrameDriver;
using ::testing::ElementsAre;
using ::testing::UnorderedElementsAre;

// A picker drawn by a test: `Open` opens it in the next frame; `Draw` calls the picker.
struct PickerPanel
{
	const char* PopupID = "Picker";
	bool Open = false;
	bool Result = false;
	std::vector<std::string> Lines; // what the picker rendered in the last frame
	std::function<bool()> Draw;

	std::function<void()> Body()
	{
		return [this] {
			if (std::exchange(Open, false))
				ImGui::OpenPopup(PopupID);
			Lines = Testing::RenderedLines([this] { Result = Draw(); });
		};
	}
};

// The active project with an editor asset manager over a registry the test fills; no files.
class AssetPickerTest : public ::testing::Test
{
public:
	AssetPickerTest()
	{
		m_Folder = std::filesystem::temp_directory_path() / ("AssetPickerTest-" + std::to_string(getpid()));
		std::filesystem::create_directories(m_Folder / "Assets");
		Ref<Project> project = Ref<Project>::Create();
		project->GetConfig().ProjectDirectory = m_Folder;
		Project::SetActiveState(project, nullptr);
		Manager = Ref<EditorAssetManager>::Create();
		Project::SetActiveState(project, Manager);
	}
	~AssetPickerTest() override
	{
		Manager->Shutdown();
		Project::SetActiveState(nullptr, nullptr);
		std::filesystem::remove_all(m_Folder);
	}

	void Register(uint64_t handle, AssetType type, const char* path)
	{
		AssetMetadata metadata;
		metadata.Handle = handle;
		metadata.Type = type;
		metadata.FilePath = path;
		Manager->SetMetadata(handle, metadata);
	}

	Ref<EditorAssetManager> Manager;

private:
	std::filesystem::path m_Folder;
};

// The listed names: each rendered line after the search field's and the CLEAR button's, without
// the type shown at the right.
std::vector<std::string> ListedNames(const std::vector<std::string>& lines, const char* typeSuffix)
{
	std::vector<std::string> names;
	for (const std::string& line : lines)
	{
		if (!line.ends_with(typeSuffix))
			continue;
		std::string name = line.substr(0, line.size() - std::strlen(typeSuffix));
		while (!name.empty() && name.back() == ' ')
			name.pop_back();
		names.push_back(name);
	}
	return names;
}

} // namespace

TEST_F(AssetPickerTest, ListsByStemThenPathWithCapitalsFirstAndMatchesCaseInsensitively)
{
	Register(1, AssetType::Texture, "Textures/rock.png");
	Register(2, AssetType::Texture, "B/Rock.png");
	Register(3, AssetType::Texture, "A/Rock.png");
	Register(4, AssetType::Material, "Materials/Rock.vmaterial");
	Register(5, AssetType::Texture, "Textures/Sand.png");
	ImGuiExFrameDriver driver;
	UUID selected = 0;
	bool cleared = false;
	PickerPanel panel;
	panel.Draw = [&] { return ImGuiEx::Widgets::AssetSearchPopup(panel.PopupID, AssetType::Texture, selected, &cleared); };
	driver.MoveMouse(ImVec2(20.0f, 20.0f));
	panel.Open = true;
	driver.Frames(2, panel.Body());

	struct Case
	{
		const char* Typed;
		std::vector<std::string> Listed;
	};
	const Case cases[] = {
		{ "", { "Rock", "Rock", "Sand", "rock" } },
		{ "ROCK", { "Rock", "Rock", "rock" } },
		{ "an", { "Sand" } },
		{ "zz", {} },
	};
	for (const Case& c : cases)
	{
		// Select the search text, replace it with the case's.
		driver.Key(ImGuiMod_Ctrl, true);
		driver.Tap(ImGuiKey_A, panel.Body());
		driver.Key(ImGuiMod_Ctrl, false);
		driver.Tap(ImGuiKey_Backspace, panel.Body());
		driver.Type(c.Typed);
		driver.Frames(2, panel.Body());
		EXPECT_EQ(ListedNames(panel.Lines, "TEXTURE"), c.Listed) << "search \"" << c.Typed << "\"";
	}

	// With the search emptied, the two capital Rocks are listed in path order: A/ (3) before B/ (2).
	driver.Key(ImGuiMod_Ctrl, true);
	driver.Tap(ImGuiKey_A, panel.Body());
	driver.Key(ImGuiMod_Ctrl, false);
	driver.Tap(ImGuiKey_Backspace, panel.Body());
	driver.Frames(2, panel.Body());
	const ImGuiWindow* list = Testing::ChildOf(Testing::TopPopup());
	ASSERT_NE(list, nullptr);
	driver.Click(Testing::ListRowCentre(list, 1), panel.Body());
	EXPECT_EQ(uint64_t(selected), 2u);
	EXPECT_EQ(Testing::TopPopup(), nullptr) << "a pick closes the popup";
	panel.Open = true;
	driver.Frames(2, panel.Body());
	driver.Click(Testing::ListRowCentre(Testing::ChildOf(Testing::TopPopup()), 0), panel.Body());
	EXPECT_EQ(uint64_t(selected), 3u);
	EXPECT_FALSE(cleared);
}

TEST_F(AssetPickerTest, ClearClosesAndKeepsTheSelectionAndReopeningStartsWithAnEmptySearch)
{
	Register(7, AssetType::Prefab, "Prefabs/Arm.vprefab");
	Register(8, AssetType::Prefab, "Prefabs/Base.vprefab");
	ImGuiExFrameDriver driver;
	UUID selected = 7;
	bool cleared = false;
	PickerPanel panel;
	panel.Draw = [&] { return ImGuiEx::Widgets::AssetSearchPopup(panel.PopupID, AssetType::Prefab, selected, &cleared); };
	driver.MoveMouse(ImVec2(20.0f, 20.0f));
	panel.Open = true;
	driver.Frames(2, panel.Body());
	driver.Type("base");
	driver.Frames(2, panel.Body());
	EXPECT_THAT(ListedNames(panel.Lines, "PREFAB"), ElementsAre("Base"));

	ImGuiWindow* popup = Testing::TopPopup();
	ASSERT_NE(popup, nullptr);
	const ImVec2 clear = Testing::FindItem(driver, panel.Body(), popup, popup->GetID("CLEAR"));
	ASSERT_GE(clear.x, 0.0f) << "a CLEAR button is drawn";
	bool returnedTrue = false;
	driver.MoveMouse(clear);
	driver.Frame(panel.Body());
	driver.Press();
	driver.Frame(panel.Body());
	driver.Release();
	driver.Frame(panel.Body());
	returnedTrue = panel.Result;
	EXPECT_TRUE(returnedTrue);
	EXPECT_TRUE(cleared);
	EXPECT_EQ(uint64_t(selected), 7u);
	driver.Frame(panel.Body());
	EXPECT_EQ(Testing::TopPopup(), nullptr);

	// Another popup of the same picker, in another id: the search starts empty again.
	panel.PopupID = "Other picker";
	panel.Open = true;
	driver.Frames(2, panel.Body());
	EXPECT_THAT(ListedNames(panel.Lines, "PREFAB"), ElementsAre("Arm", "Base"));
}

TEST(SearchPopupTest, WithoutAClearedPointerNoClearButtonIsDrawn)
{
	ImGuiExFrameDriver driver;
	int selected = 0;
	PickerPanel panel;
	panel.Draw = [&] {
		return ImGuiEx::Widgets::ItemSearchPopup(panel.PopupID, selected, 2, [](int i) { return i == 0 ? "One" : "Two"; }, nullptr);
	};
	panel.Open = true;
	driver.Frames(2, panel.Body());
	EXPECT_THAT(panel.Lines, ::testing::Not(::testing::Contains("CLEAR")));
	EXPECT_THAT(panel.Lines, ::testing::IsSupersetOf({ "One", "Two" }));
}

TEST(SearchPopupTest, TheItemPickerMarksEveryEntryNamedAsTheSelectedOneAndClearGivesMinusOne)
{
	ImGuiExFrameDriver driver;
	int selected = 0;
	bool cleared = false;
	const char* names[] = { "Walk", "Run", "Walk" };
	PickerPanel panel;
	panel.Draw = [&] {
		ImGui::PushStyleColor(ImGuiCol_Header, IM_COL32(255, 0, 255, 255));
		const bool picked = ImGuiEx::Widgets::ItemSearchPopup(panel.PopupID, selected, 3, [&](int i) { return i < 0 ? nullptr : names[i]; }, &cleared);
		ImGui::PopStyleColor();
		return picked;
	};
	driver.MoveMouse(ImVec2(20.0f, 20.0f));
	panel.Open = true;
	driver.Frames(2, panel.Body());
	const ImGuiWindow* list = Testing::ChildOf(Testing::TopPopup());
	ASSERT_NE(list, nullptr);
	EXPECT_THAT(Testing::RowsFilledWith(list, IM_COL32(255, 0, 255, 255)), ElementsAre(0, 2));

	driver.Click(Testing::ListRowCentre(list, 1), panel.Body());
	EXPECT_EQ(selected, 1);

	panel.Open = true;
	driver.Frames(2, panel.Body());
	ImGuiWindow* popup = Testing::TopPopup();
	const ImVec2 clear = Testing::FindItem(driver, panel.Body(), popup, popup->GetID("CLEAR"));
	driver.Click(clear, panel.Body());
	EXPECT_TRUE(cleared);
	EXPECT_EQ(selected, -1);
}

TEST(SearchPopupTest, TheEntityPickerListsTaggedEntitiesThatPassTheFilter)
{
	Ref<Scene> scene = Ref<Scene>::Create("Picker scene");
	const Entity arm = scene->CreateEntity("Arm");
	scene->CreateEntity("Base");
	scene->CreateEntity("Gripper");
	ImGuiExFrameDriver driver;
	UUID selected = 0;
	bool cleared = false;
	std::function<bool(Entity)> filter;
	PickerPanel panel;
	panel.Draw = [&] { return ImGuiEx::Widgets::EntitySearchPopup(panel.PopupID, scene, selected, &cleared, "Search Entities", ImVec2(250, 350), filter); };
	driver.MoveMouse(ImVec2(20.0f, 20.0f));
	panel.Open = true;
	driver.Frames(2, panel.Body());
	EXPECT_THAT(panel.Lines, ::testing::IsSupersetOf({ "Arm", "Base", "Gripper" }));

	filter = [](Entity entity) { return entity.Name() != "Base"; };
	driver.Frame(panel.Body());
	EXPECT_THAT(panel.Lines, ::testing::Not(::testing::Contains("Base")));
	driver.Type("ARM");
	driver.Frames(2, panel.Body());
	driver.Click(Testing::ListRowCentre(Testing::ChildOf(Testing::TopPopup()), 0), panel.Body());
	EXPECT_EQ(selected, arm.GetUUID());
}

TEST(SearchPopupTest, TheScriptPickerListsTheClassesOfTheDomain)
{
	auto host = std::make_unique<TestSupport::MetadataScriptHost>();
	host->Client[UUID(11)].FullName = "Robots.Walker";
	host->Client[UUID(12)].FullName = "Robots.Picker";
	host->Server[UUID(21)].FullName = "Server.Referee";
	ScriptEngine::GetMutable().SetHost(std::move(host));
	ImGuiExFrameDriver driver;
	UUID selected = 0;
	bool cleared = false;
	EntityDomain domain = EntityDomain::Client;
	PickerPanel panel;
	panel.Draw = [&] { return ImGuiEx::Widgets::ScriptSearchPopup(panel.PopupID, ScriptEngine::GetInstance(), selected, domain, &cleared); };
	driver.MoveMouse(ImVec2(20.0f, 20.0f));
	panel.Open = true;
	driver.Frames(2, panel.Body());
	EXPECT_THAT(panel.Lines, ::testing::IsSupersetOf({ "Robots.Walker", "Robots.Picker" }));
	EXPECT_THAT(panel.Lines, ::testing::Not(::testing::Contains("Server.Referee")));

	domain = EntityDomain::Server;
	driver.Frame(panel.Body());
	EXPECT_THAT(panel.Lines, ::testing::Contains("Server.Referee"));
	EXPECT_THAT(panel.Lines, ::testing::Not(::testing::Contains("Robots.Walker")));
	driver.Click(Testing::ListRowCentre(Testing::ChildOf(Testing::TopPopup()), 0), panel.Body());
	EXPECT_EQ(uint64_t(selected), 21u);
	ScriptEngine::GetMutable().SetHost(nullptr);
}

// --- EditVec3 ------------------------------------------------------------------------------------

namespace {

// EditVec3 over `Value` at the panel's top left, 300 wide.
struct VectorPanel
{
	glm::vec3 Value{ 1.0f, 2.0f, 3.0f };
	ImGuiEx::VectorAxis Mixed = ImGuiEx::VectorAxis::None;
	bool ManuallyEdited = false;
	bool Result = false;
	ImVec2 Origin;
	std::vector<std::string> Lines;

	static constexpr float Width = 300.0f;

	std::function<void()> Body()
	{
		return [this] {
			Origin = ImGui::GetCursorScreenPos();
			Lines = Testing::RenderedLines([this] {
				Result = ImGuiEx::Widgets::EditVec3("Position", ImVec2(Width, 0.0f), 0.0f, ManuallyEdited, Value, Mixed);
			});
		};
	}

	// The centres of axis `axis`'s reset button and drag field, as EditVec3 lays them out.
	ImVec2 ButtonCentre(int axis) const
	{
		const float h = ImGui::GetTextLineHeight();
		const float step = (h + 6.0f) + 1.0f + FieldWidth() + 1.0f;
		const float offset = (ImGui::GetFrameHeight() - (h + 4.0f)) * 0.5f;
		return ImVec2(Origin.x + step * float(axis) + (h + 6.0f) * 0.5f, Origin.y + 2.0f + offset + (h + 4.0f) * 0.5f);
	}
	ImVec2 FieldCentre(int axis) const
	{
		const ImVec2 button = ButtonCentre(axis);
		const float h = ImGui::GetTextLineHeight();
		return ImVec2(button.x + (h + 6.0f) * 0.5f + 1.0f + FieldWidth() * 0.5f, Origin.y + 2.0f + ImGui::GetFrameHeight() * 0.5f);
	}
	static float FieldWidth() { return Width / 3.0f - (ImGui::GetTextLineHeight() + 6.0f); }
};

} // namespace

TEST(EditVec3Test, AMixedAxisShowsDashesAndAResetButtonSetsOnlyItsAxis)
{
	ImGuiExFrameDriver driver;
	VectorPanel panel;
	panel.Mixed = ImGuiEx::VectorAxis::X;
	driver.Frame(panel.Body());
	EXPECT_THAT(panel.Lines, ::testing::Contains(::testing::HasSubstr("---")));
	EXPECT_THAT(panel.Lines, ::testing::Contains(::testing::HasSubstr("2.00")));
	EXPECT_THAT(panel.Lines, ::testing::Not(::testing::Contains(::testing::HasSubstr("1.00"))));

	bool returned = false;
	driver.MoveMouse(panel.ButtonCentre(1));
	driver.Frame(panel.Body());
	driver.Press();
	driver.Frame(panel.Body());
	driver.Release();
	driver.Frame(panel.Body());
	returned = panel.Result;
	EXPECT_TRUE(returned);
	EXPECT_EQ(panel.Value, glm::vec3(1.0f, 0.0f, 3.0f));
	EXPECT_FALSE(panel.ManuallyEdited) << "a reset is a change, not a typed edit";
	driver.Frame(panel.Body());
	EXPECT_FALSE(panel.Result);
}

TEST(EditVec3Test, ATypedValueKeepsReturningTrueUntilTheCallerClearsTheFlag)
{
	ImGuiExFrameDriver driver;
	VectorPanel panel;
	driver.Frame(panel.Body());
	driver.Key(ImGuiMod_Ctrl, true);
	driver.Click(panel.FieldCentre(2), panel.Body());
	driver.Key(ImGuiMod_Ctrl, false);
	driver.Type("7.5");
	driver.Frame(panel.Body());
	driver.Tap(ImGuiKey_Enter, panel.Body());
	EXPECT_FLOAT_EQ(panel.Value.z, 7.5f);
	EXPECT_TRUE(panel.ManuallyEdited);
	driver.Frames(3, panel.Body());
	EXPECT_TRUE(panel.Result) << "frames after the edit";
	panel.ManuallyEdited = false;
	driver.Frame(panel.Body());
	EXPECT_FALSE(panel.Result);
}

} // namespace Vorna
