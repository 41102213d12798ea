#include "Panels/PlaceholderPanel.h"
#include "Vorna/ImGui/PlaceholderWindow.h"

#include "Editor/RecordingImGuiCalls.h"

#include <gtest/gtest.h>

namespace Vorna {

TEST(PlaceholderPanelTest, DrawsItsNamedWindowFilledWithTheColourOfItsID)
{
	TestSupport::RecordingImGuiCalls imGui;
	ScopedImGuiCalls scope(&imGui);
	const Ref<PlaceholderPanel> panel = Ref<PlaceholderPanel>::Create("ContentBrowserPanel", "Content Browser");

	bool isOpen = false;
	panel->OnImGuiRender(isOpen);
	EXPECT_TRUE(imGui.Calls.empty()) << "a closed panel draws nothing";

	isOpen = true;
	panel->OnImGuiRender(isOpen);
	EXPECT_EQ(imGui.Calls, (std::vector<std::string>{ "Begin Content Browser###ContentBrowserPanel 0", "FillWindow", "End" }));
	// 1102538908 = 0x41B7689C: red 0x9C, green 0x68, blue 0xB7.
	ASSERT_EQ(imGui.Fills.size(), 1u);
	EXPECT_EQ(imGui.Fills[0], (WindowColour{ 0x9C / 255.0f, 0x68 / 255.0f, 0xB7 / 255.0f, 1.0f }));
	EXPECT_NE(PlaceholderColour("EditorConsolePanel"), PlaceholderColour("ContentBrowserPanel"));

	imGui.PressCloseButtonAtNextBegin = true;
	panel->OnImGuiRender(isOpen);
	EXPECT_FALSE(isOpen);
}

} // namespace Vorna
