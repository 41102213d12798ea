#include "Vorna/ImGui/ImGuiInput.h"

#include "ImGui/ImGuiContextFixture.h"

#include <gtest/gtest.h>

namespace Vorna {
namespace {

using ImGuiInputTest = Testing::ImGuiContextFixture;

// Keyboard navigation must survive the cursor being captured and released.
TEST_F(ImGuiInputTest, DisablingInputTakesOnlyTheMouseFlags)
{
	ImGuiIO& io = ImGui::GetIO();
	io.ConfigFlags = ImGuiConfigFlags_NavEnableKeyboard | ImGuiConfigFlags_DockingEnable | (1 << 3);
	const ImGuiConfigFlags before = io.ConfigFlags;

	ImGuiEx::SetInputEnabled(false);
	EXPECT_FALSE(ImGuiEx::IsInputEnabled());
	EXPECT_EQ(io.ConfigFlags, before | ImGuiConfigFlags_NoMouse | ImGuiConfigFlags_NoMouseCursorChange);

	ImGuiEx::SetInputEnabled(true);
	EXPECT_TRUE(ImGuiEx::IsInputEnabled());
	EXPECT_EQ(io.ConfigFlags, before);

	// Either flag alone means the mouse is not ImGui's; enabling clears both.
	io.ConfigFlags |= ImGuiConfigFlags_NoMouseCursorChange;
	EXPECT_FALSE(ImGuiEx::IsInputEnabled());
	ImGuiEx::SetInputEnabled(true);
	EXPECT_EQ(io.ConfigFlags, before);
}

} // namespace
} // namespace Vorna
