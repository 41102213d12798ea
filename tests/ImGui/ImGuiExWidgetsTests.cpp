#include "ImGui/ImGuiExFrameDriver.h"

#include "Vorna/Editor/Docs.h"
#include "Vorna/Editor/EditorStack.h"
#include "Vorna/ImGui/ImGuiExPropertyGrid.h"
#include "Vorna/ImGui/ImGuiExWidgets.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

namespace Vorna {

namespace {

using Testing::ImGuiExFrameDriver;

float Width(const char* text)
{
	return ImGui::CalcTextSize(text).x;
}

} // namespace

TEST(WidgetsTest, FitPathShortensFromTheFront)
{
	ImGuiExFrameDriver driver;
	driver.Frame([] {
		struct Case
		{
			const char* Path;
			float Width;
			const char* Expected;
		};
		const Case cases[] = {
			{ "/a/b/c.txt", 1000.0f, "b/c.txt" },
			{ "/a/b/c.txt", Width("b/c.txt"), "b/c.txt" },
			{ "/a/b/c.txt", Width("b/c.txt") - 1.0f, "c.txt" },
			{ "/a/b/c.txt", Width("c.txt"), "c.txt" },
			{ "/a/b/c.txt", Width("...t"), "...t" },
			{ "/a/b/c.txt", Width("...t") - 1.0f, "..." },
			{ "/a/b/c.txt", 0.0f, "..." },
			{ "c.txt", 1000.0f, "c.txt" },
		};
		for (const Case& c : cases)
			EXPECT_EQ(ImGuiEx::FitPath(c.Path, c.Width), c.Expected) << c.Path << " in " << c.Width;
	});
}

TEST(WidgetsTest, ToolbarSizeAnchorsAndActions)
{
	ImGuiExFrameDriver driver;
	int pressed = 0;
	const std::array<ImGuiEx::ToolbarButton, 3> buttons = {
		ImGuiEx::ToolbarButton { nullptr, "Play", ImGuiEx::ToolbarButtonFlags_Active, [&] { ++pressed; } },
		ImGuiEx::ToolbarButton { nullptr, "Empty", ImGuiEx::ToolbarButtonFlags_None, {} },
		ImGuiEx::ToolbarButton { nullptr, "Stop", ImGuiEx::ToolbarButtonFlags_FlipHorizontal, [&] { pressed += 10; } },
	};
	struct Case
	{
		ImGuiEx::ToolbarFlags Flags;
		float Left;
	};
	const ImVec2 anchor(200.0f, 40.0f);
	for (const Case& c : { Case { ImGuiEx::ToolbarFlags::None, 200.0f }, Case { ImGuiEx::ToolbarFlags::Center, 154.0f },
			 Case { ImGuiEx::ToolbarFlags::Right, 108.0f },
			 Case { ImGuiEx::ToolbarFlags(3), 108.0f } })
	{
		ImVec2 size, min;
		driver.Frame([&] {
			size = ImGuiEx::Toolbar("tools", anchor, 20.0f, c.Flags, buttons);
			min = ImGui::GetItemRectMin();
		});
		EXPECT_EQ(size.x, 92.0f);
		EXPECT_EQ(size.y, 28.0f);
		EXPECT_EQ(min.x, c.Left) << int(c.Flags);
		EXPECT_EQ(min.y, anchor.y);
	}

	// The row is centred: buttons at 8, 36 and 64 within the child, 4 from its top.
	const auto body = [&] { ImGuiEx::Toolbar("tools", anchor, 20.0f, ImGuiEx::ToolbarFlags::None, buttons); };
	for (float x : { 218.0f, 246.0f, 274.0f })
		driver.Click(ImVec2(x, anchor.y + 14.0f), body);
	EXPECT_EQ(pressed, 11) << "the empty action does nothing";
	driver.Click(ImVec2(205.0f, anchor.y + 14.0f), body);
	EXPECT_EQ(pressed, 11) << "the margin is no button";
}

TEST(WidgetsTest, SplitterFollowsVerticalDragsOnly)
{
	ImGuiExFrameDriver driver;
	float height = 100.0f;
	ImVec2 centre;
	const auto body = [&] {
		ImGuiEx::HorizontalSplitter("##split", height);
		centre = Testing::LastItemCentre();
	};
	driver.Frame(body);
	driver.MoveMouse(centre);
	driver.Frame(body);
	driver.Press();
	driver.Frame(body);
	driver.MoveMouse(ImVec2(centre.x + 30.0f, centre.y));
	driver.Frame(body);
	EXPECT_EQ(height, 100.0f);
	driver.MoveMouse(ImVec2(centre.x + 30.0f, centre.y + 10.0f));
	driver.Frame(body);
	EXPECT_EQ(height, 110.0f);
	driver.Release();
	driver.Frame(body);
}

TEST(WidgetsTest, ProgressBarClampsAndFillsTheRow)
{
	ImGuiExFrameDriver driver;
	for (float fraction : { -0.5f, 0.4f, 1.5f })
	{
		ImVec2 min, max;
		driver.Frame([&] {
			ImGuiEx::DrawMaskedProgressBar("Loading", fraction);
			min = ImGui::GetItemRectMin();
			max = ImGui::GetItemRectMax();
		});
		EXPECT_EQ(max.x - min.x, ImGuiExFrameDriver::ContentWidth);
		EXPECT_EQ(max.y - min.y, ImGui::GetFrameHeight());
	}
}

// Three checkboxes share one row; a click is one undo step, and without undo nothing is recorded.
TEST(WidgetsTest, CheckboxGroupRowAndUndo)
{
	ImGuiExFrameDriver driver;
	std::array<bool, 3> values {};
	std::array<ImVec2, 3> boxes;
	bool recordUndo = true;
	const auto body = [&] {
		ImGuiEx::BeginPropertyGrid();
		ImGuiEx::BeginCheckboxGroup("Axes");
		for (size_t i = 0; i < values.size(); ++i)
		{
			ImGuiEx::PropertyCheckboxGroup(std::array { "X", "Y", "Z" }[i], values[i], recordUndo);
			boxes[i] = Testing::LastItemCentre();
		}
		ImGuiEx::EndCheckboxGroup();
		ImGuiEx::EndPropertyGrid();
	};
	driver.Frame(body);
	EXPECT_EQ(boxes[0].y, boxes[2].y);
	EXPECT_LT(boxes[0].x, boxes[1].x);

	EditorStack& stack = EditorStack::Get();
	const uint64_t before = stack.GetOperationCount();
	driver.Click(boxes[1], body);
	EXPECT_TRUE(values[1]);
	ASSERT_EQ(stack.GetOperationCount(), before + 1);
	stack.Pop();
	EXPECT_FALSE(values[1]);

	recordUndo = false;
	driver.Click(boxes[2], body);
	EXPECT_TRUE(values[2]);
	EXPECT_EQ(stack.GetCursor(), before) << "nothing recorded";
}

TEST(WidgetsTest, IconTextButtonClicksOnlyWhenEnabled)
{
	for (bool disabled : { false, true })
	{
		ImGuiExFrameDriver driver;
		int clicks = 0;
		const auto body = [&] { clicks += ImGuiEx::IconTextButton("open", "Open", nullptr, ImVec2(50, 50), ImVec2(120, 30), disabled) ? 1 : 0; };
		driver.Frame(body);
		driver.Click(ImVec2(110, 65), body);
		EXPECT_EQ(clicks, disabled ? 0 : 1) << disabled;
	}
}

// Undo of a prefab flag restores the whole flag set from before the click.
TEST(WidgetsTest, PrefabFlagCheckboxRecordsTheWholeSet)
{
	ImGuiExFrameDriver driver;
	uint16_t flags = 0b1010;
	ImVec2 box;
	const auto body = [&] {
		ImGuiEx::BeginPropertyGrid();
		ImGuiEx::PropertyPrefabFlagCheckbox("Static", flags, 0b0100);
		box = Testing::LastItemCentre();
		ImGuiEx::EndPropertyGrid();
	};
	driver.Frame(body);
	driver.Click(box, body);
	EXPECT_EQ(flags, 0b1110);
	flags = 0b0110; // changed elsewhere since
	EditorStack::Get().Pop();
	EXPECT_EQ(flags, 0b1010);
}

// A right click and "Copy URL" put the page's full address on the clipboard; the browser is left alone.
TEST(WidgetsTest, DocsButtonCopiesThePageAddress)
{
	EXPECT_EQ(Docs::GetUrl("scripting/fields"), Docs::GetBaseUrl() + "/scripting/fields");
	ImGuiExFrameDriver driver;
	ImVec2 button;
	bool clicked = false;
	const auto body = [&] {
		clicked |= ImGuiEx::DocsButton("help", "Script fields", "scripting/fields", 16.0f);
		button = Testing::LastItemCentre();
	};
	driver.Frame(body);
	driver.MoveMouse(button);
	driver.Frame(body);
	ImGui::GetIO().AddMouseButtonEvent(ImGuiMouseButton_Right, true);
	driver.Frame(body);
	ImGui::GetIO().AddMouseButtonEvent(ImGuiMouseButton_Right, false);
	driver.Frame(body);
	// The popup's only entry sits one window padding below the cursor.
	const ImGuiStyle& style = ImGui::GetStyle();
	driver.Click(ImVec2(button.x + style.WindowPadding.x + 10.0f, button.y + style.WindowPadding.y + ImGui::GetFontSize() * 0.5f + 1.0f), body);
	EXPECT_STREQ(ImGui::GetClipboardText(), Docs::GetUrl("scripting/fields").c_str());
	EXPECT_FALSE(clicked);
}

} // namespace Vorna
