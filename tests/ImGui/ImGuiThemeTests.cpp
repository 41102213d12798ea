#include "Vorna/ImGui/ImGuiLayer.h"

#include "ImGui/ImGuiContextFixture.h"

#include <gtest/gtest.h>

namespace Vorna {
namespace {

void ExpectColour(ImGuiCol index, ImVec4 expected)
{
	const ImVec4& actual = ImGui::GetStyle().Colors[index];
	EXPECT_NEAR(actual.x, expected.x, 1e-6f) << ImGui::GetStyleColorName(index);
	EXPECT_NEAR(actual.y, expected.y, 1e-6f) << ImGui::GetStyleColorName(index);
	EXPECT_NEAR(actual.z, expected.z, 1e-6f) << ImGui::GetStyleColorName(index);
	EXPECT_NEAR(actual.w, expected.w, 1e-6f) << ImGui::GetStyleColorName(index);
}

ImVec4 Rgba8(float r, float g, float b, float a)
{
	return ImVec4(r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f);
}

using ImGuiThemeTest = Testing::ImGuiContextFixture;

TEST_F(ImGuiThemeTest, EditorStyleHasTheGreyWindowAndEqualFrameColours)
{
	ImGuiLayer::ApplyEditorStyle(true);

	ExpectColour(ImGuiCol_WindowBg, ImVec4(0.15f, 0.15f, 0.15f, 1.0f));
	ExpectColour(ImGuiCol_Text, Rgba8(192, 192, 192, 255));
	ExpectColour(ImGuiCol_SeparatorActive, Rgba8(39, 185, 242, 255));
	for (ImGuiCol frame : { ImGuiCol_FrameBg, ImGuiCol_FrameBgHovered, ImGuiCol_FrameBgActive })
		ExpectColour(frame, Rgba8(15, 15, 15, 255));
	EXPECT_EQ(ImGui::GetStyle().WindowRounding, 0.0f);

	// A colour the palette leaves alone keeps ImGui's dark value.
	ImGuiStyle dark;
	ImGui::StyleColorsDark(&dark);
	ExpectColour(ImGuiCol_DockingPreview, dark.Colors[ImGuiCol_DockingPreview]);
}

TEST_F(ImGuiThemeTest, PaletteSizesSurviveTheOlderPalette)
{
	ImGuiLayer::SetDarkThemeV2Colors();
	ImGuiLayer::SetDarkThemeColors();

	const ImGuiStyle& style = ImGui::GetStyle();
	const std::pair<float, float> sizes[] = {
		{ style.FrameRounding, 2.5f }, { style.FrameBorderSize, 1.0f }, { style.IndentSpacing, 11.0f },
		{ style.TabRounding, 0.0f }, { style.TabBorderSize, 0.5f }, { style.TabCloseButtonMinWidthSelected, -1.0f },
		{ style.TabCloseButtonMinWidthUnselected, -1.0f }, { style.TabBarBorderSize, 0.0f }, { style.TabBarOverlineSize, 0.0f },
	};
	for (size_t i = 0; i < std::size(sizes); ++i)
		EXPECT_EQ(sizes[i].first, sizes[i].second) << "size row " << i;

	ExpectColour(ImGuiCol_FrameBg, ImVec4(0.2f, 0.205f, 0.21f, 1.0f));
	// Not in the older palette: the V2 value stays.
	ExpectColour(ImGuiCol_Text, Rgba8(192, 192, 192, 255));
}

} // namespace
} // namespace Vorna
