#include "ImGui/ImGuiExFrameDriver.h"

#include "Vorna/Editor/EditorStack.h"
#include "Vorna/ImGui/ImGuiExPropertyChoices.h"
#include "Vorna/ImGui/ImGuiExPropertyGrid.h"
#include "Vorna/ImGui/ImGuiExPropertySliders.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace Vorna {

namespace {

using Testing::ImGuiExFrameDriver;

} // namespace

TEST(PropertySliderTest, TypingOutOfRangeIsClampedAndReportedOnceWithOneRecord)
{
	ImGuiExFrameDriver driver;
	int value = 40;
	int changes = 0;
	ImVec2 field;
	const auto body = [&] {
		ImGuiEx::BeginPropertyGrid();
		changes += ImGuiEx::PropertySlider("Level", value, 0, 100, nullptr, true) ? 1 : 0;
		field = Testing::LastItemCentre();
		ImGuiEx::EndPropertyGrid();
	};
	driver.Frame(body);
	// A double-click on the slider: the clicks move the slider to the mouse, so note where it stands.
	driver.MoveMouse(field);
	for (int click = 0; click < 2; ++click)
	{
		driver.Press();
		driver.Frame(body);
		driver.Release();
		driver.Frame(body);
	}
	driver.Frames(2, body);
	const int beforeTyping = value;
	ASSERT_TRUE(ImGui::GetIO().WantTextInput) << "the slider became a focused number field";

	EditorStack& stack = EditorStack::Get();
	const uint64_t records = stack.GetOperationCount();
	changes = 0;
	driver.Type("500");
	driver.Frame(body);
	EXPECT_EQ(changes, 0) << "nothing is reported while typing";
	driver.Tap(ImGuiKey_Enter, body);
	EXPECT_EQ(value, 100);
	EXPECT_EQ(changes, 1);
	EXPECT_EQ(stack.GetOperationCount() - records, 1u);
	stack.Pop();
	EXPECT_EQ(value, beforeTyping) << "the record holds the value from before typing";
	stack.Advance();
	EXPECT_EQ(value, 100);
	EXPECT_FALSE(ImGui::GetIO().WantTextInput) << "back to slider mode";
}

TEST(PropertyInputTest, EnterReturnsTrueReportsOnlyTheConfirmedEdit)
{
	struct Case
	{
		ImGuiInputTextFlags Flags;
		int ReportsWhileTyping; // frames reporting a change before Enter
		int ReportsOnEnter;
	};
	const Case cases[] = {
		{ 0, 2, 0 },
		{ ImGuiInputTextFlags_EnterReturnsTrue, 0, 1 },
	};
	for (const Case& c : cases)
	{
		ImGuiExFrameDriver driver;
		int value = 7;
		int reports = 0;
		ImVec2 field;
		const auto body = [&] {
			ImGuiEx::BeginPropertyGrid();
			reports += ImGuiEx::PropertyInput<int>("Count", value, 1, 10, c.Flags) ? 1 : 0;
			// The text field comes before the two step buttons.
			field = ImGui::GetCurrentContext()->LastItemData.Rect.Min;
			ImGuiEx::EndPropertyGrid();
		};
		driver.Frame(body);
		driver.Click(ImVec2(field.x + 10.0f, field.y + 8.0f), body);
		reports = 0;
		driver.Key(ImGuiKey_End, true);
		driver.Frame(body);
		driver.Key(ImGuiKey_End, false);
		for (const char* digit : { "4", "2" })
		{
			driver.Type(digit);
			driver.Frame(body);
		}
		EXPECT_EQ(reports, c.ReportsWhileTyping) << c.Flags;
		reports = 0;
		driver.Tap(ImGuiKey_Enter, body);
		EXPECT_EQ(value, 742) << c.Flags;
		EXPECT_EQ(reports, c.ReportsOnEnter) << c.Flags;
	}
}

TEST(PropertyDropdownTest, AnIndexOutsideTheListPreviewsNothingAndCanStillBePicked)
{
	const char* texts[] = { "Box", "Sphere", "Capsule" };
	const std::vector<std::string> strings = { "Box", "Sphere", "Capsule" };
	for (int outside : { -1, 3, 1000 })
	{
		ImGuiExFrameDriver driver;
		int fromTexts = outside;
		int fromStrings = outside;
		bool picked = false;
		ImRect combo;
		const auto body = [&] {
			ImGuiEx::BeginPropertyGrid();
			picked |= ImGuiEx::PropertyDropdown("Shape", texts, 3, &fromTexts);
			ImGuiEx::PropertyDropdown("Shape list", strings, 3, &fromStrings);
			combo = ImRect(ImGui::GetItemRectMin(), ImGui::GetItemRectMax());
			ImGuiEx::EndPropertyGrid();
		};
		driver.Frames(2, body);
		EXPECT_EQ(fromTexts, outside);
		EXPECT_EQ(fromStrings, outside);

		// Open the second combo and pick its first entry.
		driver.Click(combo.GetCenter(), body);
		const ImGuiStyle& style = ImGui::GetStyle();
		driver.Click(ImVec2(combo.Min.x + 20.0f, combo.Max.y + style.WindowPadding.y + ImGui::GetFontSize() * 0.5f + 1.0f), body);
		EXPECT_EQ(fromStrings, 0) << outside;
		EXPECT_FALSE(picked);
	}
}

TEST(PropertyRadioTest, OptionsStandInAscendingKeyOrder)
{
	ImGuiExFrameDriver driver;
	int value = 0;
	const std::map<int, const std::string_view> options = { { 3, "Three" }, { 1, "One" }, { 2, "Two" } };
	ImRect last;
	const auto body = [&] {
		ImGuiEx::BeginPropertyGrid();
		ImGuiEx::PropertyRadio("Mode", value, options);
		last = ImRect(ImGui::GetItemRectMin(), ImGui::GetItemRectMax());
		ImGuiEx::EndPropertyGrid();
	};
	driver.Frame(body);
	const float pitch = last.GetHeight() + 8.0f; // the grid's item spacing
	std::vector<int> topToBottom;
	for (int row = 2; row >= 0; --row)
	{
		driver.Click(ImVec2(last.Min.x + 8.0f, last.GetCenter().y - pitch * static_cast<float>(row)), body);
		topToBottom.push_back(value);
	}
	EXPECT_EQ(topToBottom, (std::vector<int>{ 1, 2, 3 }));
}

} // namespace Vorna
