#include "Vorna/ImGui/ImGuiConfiguration.h"

#include "ImGui/ImGuiContextFixture.h"

#include <gtest/gtest.h>

namespace Vorna {
namespace {

using ImGuiConfigurationTest = Testing::ImGuiContextFixture;

TEST_F(ImGuiConfigurationTest, EditorSettingsAddToWhatIsThere)
{
	ImGuiIO& io = ImGui::GetIO();
	io.ConfigFlags = ImGuiConfigFlags_NavEnableGamepad;
	ConfigureImGuiForEditor(true);

	EXPECT_EQ(io.ConfigFlags, ImGuiConfigFlags_NavEnableGamepad | ImGuiConfigFlags_NavEnableKeyboard | ImGuiConfigFlags_DockingEnable
		| ImGuiConfigFlags_ViewportsEnable);
	EXPECT_TRUE(io.ConfigWindowsMoveFromTitleBarOnly);
	EXPECT_FALSE(io.ConfigInputTrickleEventQueue);
	EXPECT_TRUE(io.ConfigDragClickToInputText);
	EXPECT_FALSE(io.ConfigViewportsNoAutoMerge);
}

// Platform-window callbacks call the window system, which only the main thread may do.
TEST_F(ImGuiConfigurationTest, ImGuiOnTheRenderThreadGetsNoPlatformWindows)
{
	ConfigureImGuiForEditor(false);
	EXPECT_FALSE(ImGui::GetIO().ConfigFlags & ImGuiConfigFlags_ViewportsEnable);
	EXPECT_TRUE(ImGui::GetIO().ConfigFlags & ImGuiConfigFlags_DockingEnable);
}

} // namespace
} // namespace Vorna
