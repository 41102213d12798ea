#include "ImGui/ImGuiExFrameDriver.h"

#include "Vorna/ImGui/ImGuiExPropertyGrid.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace Vorna {

namespace {

using Testing::ImGuiExFrameDriver;

bool HasColumnInitFlag()
{
	// The flag lives in the grid's scope (the first id scope, depth 0) of the panel window.
	ImGui::PushID(0);
	const ImGuiID id = ImGui::GetID("##PE_PropGridColInit");
	ImGui::PopID();
	return ImGui::GetStateStorage()->GetInt(id, 0) != 0;
}

} // namespace

TEST(PropertyGridTest, AFirstColumnFractionIsAppliedOnceAndTheUserWidthKept)
{
	ImGuiExFrameDriver driver;
	float available = 0.0f;
	float width = 0.0f;
	driver.Frames(2, [&] {
		available = ImGui::GetContentRegionAvail().x;
		ImGuiEx::BeginPropertyGrid(2, nullptr, 0.3f);
		width = ImGui::GetColumnWidth(0);
		ImGuiEx::EndPropertyGrid();
		EXPECT_TRUE(HasColumnInitFlag());
	});
	ASSERT_EQ(available, 400.0f);
	EXPECT_FLOAT_EQ(width, 120.0f);

	driver.Frame([&] {
		ImGuiEx::BeginPropertyGrid(2, nullptr, 0.3f);
		ImGui::SetColumnWidth(0, 200.0f);
		ImGuiEx::EndPropertyGrid();
	});
	driver.Frames(2, [&] {
		ImGuiEx::BeginPropertyGrid(2, nullptr, 0.3f);
		width = ImGui::GetColumnWidth(0);
		ImGuiEx::EndPropertyGrid();
	});
	EXPECT_FLOAT_EQ(width, 200.0f) << "the user's width is kept";
}

TEST(PropertyGridTest, AnEvenSplitNeverTouchesTheColumns)
{
	ImGuiExFrameDriver driver;
	float width = 0.0f;
	float imguiSplit = 0.0f;
	bool flag = true;
	driver.Frames(2, [&] {
		ImGuiEx::BeginPropertyGrid(2, nullptr, 0.5f);
		width = ImGui::GetColumnWidth(0);
		ImGuiEx::EndPropertyGrid();
		flag = HasColumnInitFlag();
		ImGui::Columns(2, "plain", true);
		imguiSplit = ImGui::GetColumnWidth(0);
		ImGui::Columns(1);
	});
	EXPECT_FLOAT_EQ(width, imguiSplit) << "ImGui's own split";
	EXPECT_FALSE(flag);
}

TEST(PropertyGridTest, ThePrefabFlagsRowTogglesOnlyTheClickedBit)
{
	ImGuiExFrameDriver driver;
	PrefabFlags flags = PrefabFlag_Root | PrefabFlag_Missing;
	bool changed = false;
	ImVec2 lastBox;
	const auto body = [&] {
		ImGuiEx::BeginPropertyGrid();
		changed |= ImGuiEx::Property("Flags", flags, false);
		ImGuiEx::EndPropertyGrid();
	};
	// The row's last checkbox is "Don't Push Changes"; find it through its id.
	driver.Frame([&] {
		ImGuiEx::BeginPropertyGrid();
		ImGuiEx::Property("Flags", flags, false);
		lastBox = Testing::LastItemCentre();
		EXPECT_EQ(ImGui::GetItemID(), ImGui::GetID("Don't Push Changes##Flags_Don't Push Changes"));
		ImGuiEx::EndPropertyGrid();
	});
	driver.Click(lastBox, body);
	EXPECT_TRUE(changed);
	EXPECT_EQ(flags, PrefabFlags(PrefabFlag_Root | PrefabFlag_Missing | PrefabFlag_SyncPushDisabled));
	changed = false;
	driver.Click(lastBox, body);
	EXPECT_TRUE(changed);
	EXPECT_EQ(flags, PrefabFlags(PrefabFlag_Root | PrefabFlag_Missing));
}

TEST(PropertyGridTest, IntegerBoundsApplyOnlyWhenMinIsBelowMax)
{
	// Drags the row 60 pixels (speed 1: one unit a pixel) from 3 and returns the value.
	auto drag = [](int min, int max, float direction) {
		ImGuiExFrameDriver driver;
		int value = 3;
		ImVec2 field;
		const auto body = [&] {
			ImGuiEx::BeginPropertyGrid();
			ImGuiEx::Property<int>("Count", value, min, max);
			field = Testing::LastItemCentre();
			ImGuiEx::EndPropertyGrid();
		};
		driver.Frame(body);
		const ImVec2 start = field;
		driver.MoveMouse(start);
		driver.Frame(body);
		driver.Press();
		driver.Frame(body);
		for (int step = 1; step <= 60; ++step)
		{
			driver.MoveMouse(ImVec2(start.x + direction * static_cast<float>(step), start.y));
			driver.Frame(body);
		}
		driver.Release();
		driver.Frame(body);
		return value;
	};
	EXPECT_LT(drag(0, 0, -1.0f), -40) << "min 0 and max 0: unlimited";
	EXPECT_EQ(drag(0, 10, -1.0f), 0);
	EXPECT_EQ(drag(0, 10, 1.0f), 10);
}

TEST(PropertyGridTest, ReadOnlyRowsNeverReportAChange)
{
	ImGuiExFrameDriver driver;
	const std::string text = "read only";
	bool changed = false;
	ImVec2 field;
	const auto body = [&] {
		ImGuiEx::BeginPropertyGrid();
		changed |= ImGuiEx::Property("Path", text);
		field = Testing::LastItemCentre();
		changed |= ImGuiEx::Property("Literal", "fixed");
		ImGuiEx::EndPropertyGrid();
		EXPECT_EQ(GImGui->DisabledStackSize, 0);
	};
	driver.Frame(body);
	driver.Click(field, body);
	driver.Type("x");
	driver.Frame(body);
	EXPECT_FALSE(changed);
	EXPECT_EQ(text, "read only");
}

} // namespace Vorna

namespace Vorna {

namespace {

// Whether any vertex the panel window drew in the last frame has `colour`.
bool PanelDrewColour(ImU32 colour)
{
	const ImGuiWindow* panel = ImGui::FindWindowByName("Panel");
	for (const ImDrawVert& vertex : panel->DrawList->VtxBuffer)
	{
		if (vertex.col == colour)
			return true;
	}
	return false;
}

} // namespace

TEST(PropertyGridTest, OnlyTheActiveRowIsOutlinedInTheAccentColour)
{
	ImGuiExFrameDriver driver;
	float value = 1.0f;
	ImVec2 field;
	const auto body = [&] {
		ImGuiEx::BeginPropertyGrid();
		ImGuiEx::Property("Mass", value, 0.1f);
		field = Testing::LastItemCentre();
		ImGuiEx::EndPropertyGrid();
	};
	const ImU32 accent = IM_COL32(236, 158, 36, 255);
	driver.Frame(body);
	driver.MoveMouse(field);
	driver.Frame(body);
	EXPECT_FALSE(PanelDrewColour(accent)) << "hovered, not active";
	driver.Press();
	driver.Frame(body);
	EXPECT_TRUE(PanelDrewColour(accent));
	driver.Release();
	driver.Frame(body);
	EXPECT_FALSE(PanelDrewColour(accent));
}

} // namespace Vorna

namespace Vorna {

TEST(PropertyGridTest, ALockedRunnerKeepsItsNameAndStaysButItsFrequencyCanBeDragged)
{
	struct Case
	{
		bool Locked;
		const char* NameAfterTyping;
		bool RemoveRequested;
	};
	const Case cases[] = {
		{ false, "Physicsx", true },
		{ true, "Physics", false },
	};
	for (const Case& c : cases)
	{
		ImGuiExFrameDriver driver;
		TimeManager::RunnerConfig runner{ "Physics", 100.0, 0, c.Locked };
		bool removeRequested = false;
		bool changed = false;
		ImRect removeButton;
		const auto body = [&] {
			ImGuiEx::BeginPropertyGrid();
			changed |= ImGuiEx::Property("Runner", runner, &removeRequested);
			removeButton = ImRect(ImGui::GetItemRectMin(), ImGui::GetItemRectMax());
			ImGuiEx::EndPropertyGrid();
		};
		driver.Frame(body);
		// Name field, frequency drag (75 wide) and remove button stand in one line, 8 apart.
		const float y = removeButton.GetCenter().y;
		const ImVec2 frequency(removeButton.Min.x - 8.0f - 37.5f, y);
		const ImVec2 name(removeButton.Min.x - 8.0f - 75.0f - 8.0f - 20.0f, y);

		driver.Click(name, body);
		driver.Key(ImGuiKey_End, true);
		driver.Frame(body);
		driver.Key(ImGuiKey_End, false);
		driver.Type("x");
		driver.Frame(body);
		driver.Tap(ImGuiKey_Enter, body);
		EXPECT_EQ(runner.Name, c.NameAfterTyping) << c.Locked;

		driver.Click(removeButton.GetCenter(), body);
		EXPECT_EQ(removeRequested, c.RemoveRequested) << c.Locked;

		changed = false;
		driver.MoveMouse(frequency);
		driver.Frame(body);
		driver.Press();
		driver.Frame(body);
		for (int step = 1; step <= 40; ++step)
		{
			driver.MoveMouse(ImVec2(frequency.x - 50.0f * static_cast<float>(step), frequency.y));
			driver.Frame(body);
		}
		driver.Release();
		driver.Frame(body);
		EXPECT_TRUE(changed) << c.Locked;
		EXPECT_DOUBLE_EQ(runner.Frequency, 0.01) << "dragged down to the lower bound";
	}
}

} // namespace Vorna
