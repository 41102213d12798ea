#include "ImGui/ImGuiExFrameDriver.h"

#include "Vorna/ImGui/ImGuiEx.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace Vorna {

namespace {

using Testing::ImGuiExFrameDriver;

} // namespace

TEST(ImGuiExIDsTest, GeneratedIDsRestartAfterAResetAndShareOneBuffer)
{
	ImGuiEx::ResetIDCounter();
	const char* first = ImGuiEx::GenerateID();
	EXPECT_STREQ(first, "##0");
	const char* second = ImGuiEx::GenerateID();
	EXPECT_STREQ(second, "##1");
	EXPECT_EQ(first, second) << "one shared buffer: a kept pointer sees the next id";

	EXPECT_STREQ(ImGuiEx::GenerateLabelID("Speed"), "Speed##2");
}

TEST(ImGuiExIDsTest, ALongLabelIsCutAt1025Characters)
{
	ImGuiEx::ResetIDCounter();
	const std::string label(2000, 'a');
	const std::string id = ImGuiEx::GenerateLabelID(label);
	EXPECT_EQ(id, std::string(1025, 'a')) << "the label fills the buffer; its \"##0\" is cut off";
}

TEST(ImGuiExIDsTest, NestedScopesPushTheirDepthAndRestartTheCounter)
{
	ImGuiExFrameDriver driver;
	std::vector<ImGuiID> pushed;
	std::vector<std::string> generated;
	driver.Frame([&] {
		const ImGuiID base = ImGui::GetID("probe");
		auto scopeID = [] { return ImGui::GetCurrentWindow()->IDStack.back(); };
		ImGuiEx::PushID();
		pushed.push_back(scopeID());
		ImGuiEx::GenerateID();
		ImGuiEx::PushID();
		pushed.push_back(scopeID());
		generated.emplace_back(ImGuiEx::GenerateID());
		ImGuiEx::PopID();
		generated.emplace_back(ImGuiEx::GenerateID());
		ImGuiEx::PopID();
		ImGuiEx::PushID();
		pushed.push_back(scopeID());
		ImGuiEx::PopID();
		EXPECT_EQ(ImGui::GetID("probe"), base) << "every scope closed";
	});
	ImGuiExFrameDriver reference;
	reference.Frame([&] {
		const ImGuiID zero = ImGui::GetCurrentWindow()->GetID(0);
		ImGui::PushID(0);
		const ImGuiID one = ImGui::GetCurrentWindow()->GetID(1);
		ImGui::PopID();
		EXPECT_EQ(pushed, (std::vector<ImGuiID>{ zero, one, zero })) << "depths 0, 1, then 0 again";
	});
	EXPECT_EQ(generated, (std::vector<std::string>{ "##0", "##1" })) << "the inner scope restarts; closing it does not restore";
}

TEST(ImGuiExFormatTest, ElapsedTimeRoundsTheSecondsOnceBeforeSplitting)
{
	struct Case
	{
		float Seconds;
		const char* Text;
	};
	const Case cases[] = {
		{ 4.2f, "4.2s" },
		{ 59.94f, "59.9s" },
		{ 59.96f, "1m 0s" },
		{ 60.0f, "1m 0s" },
		{ 75.5f, "1m 16s" },
		{ 119.7f, "2m 0s" },
		{ 3725.0f, "62m 5s" },
		{ NAN, "nans" },
	};
	for (const Case& c : cases)
		EXPECT_EQ(ImGuiEx::FormatElapsed(c.Seconds), c.Text) << c.Seconds;
}

TEST(ImGuiExWindowsTest, FocusIsFalseForAMissingWindowAndComparesTheRootOfAChild)
{
	ImGuiExFrameDriver driver;
	bool panelFocused = false;
	bool childFocusedAsRoot = true;
	bool childFocusedItself = false;
	bool unknown = true;
	const auto body = [&] {
		ImGui::BeginChild("Child", ImVec2(100, 100));
		ImGui::SetWindowFocus();
		ImGui::EndChild();
		panelFocused = ImGuiEx::IsWindowFocused("Panel");
		childFocusedAsRoot = ImGuiEx::IsWindowFocused(ImGui::GetCurrentWindow()->DC.ChildWindows.back()->Name, true);
		childFocusedItself = ImGuiEx::IsWindowFocused(ImGui::GetCurrentWindow()->DC.ChildWindows.back()->Name, false);
		unknown = ImGuiEx::IsWindowFocused("No Such Window");
	};
	driver.Frames(3, body);
	EXPECT_TRUE(panelFocused) << "the child's root is the panel";
	EXPECT_FALSE(childFocusedAsRoot);
	EXPECT_TRUE(childFocusedItself);
	EXPECT_FALSE(unknown);

	driver.Frame([&] {
		ImGui::FocusWindow(nullptr);
		EXPECT_FALSE(ImGuiEx::IsWindowFocused("No Such Window")) << "no focused window and no such window";
		EXPECT_FALSE(ImGuiEx::IsWindowFocused("Panel"));
	});
}

TEST(ImGuiExLayoutTest, SeparatorsReserveNothingInACollapsedWindow)
{
	ImGuiExFrameDriver driver;
	float advanced = -1.0f;
	driver.Frames(2, [&] {
		ImGui::SetNextWindowCollapsed(true);
		ImGui::Begin("Collapsed");
		const float before = ImGui::GetCursorPosY();
		ImGuiEx::Separator(ImVec2(50, 10), ImVec4(1, 1, 1, 1));
		ImGuiEx::Separator(0.0f);
		ImGuiEx::DrawNamedDivider("Divider");
		advanced = ImGui::GetCursorPosY() - before;
		ImGui::End();
	});
	EXPECT_EQ(advanced, 0.0f);
}

} // namespace Vorna
