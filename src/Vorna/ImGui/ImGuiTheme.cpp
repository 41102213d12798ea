#include "Vorna/ImGui/ImGuiLayer.h"

#include <imgui.h>

namespace Vorna {

namespace {

constexpr ImVec4 Rgba8(int r, int g, int b, int a)
{
	return ImVec4(float(r) / 255.0f, float(g) / 255.0f, float(b) / 255.0f, float(a) / 255.0f);
}

} // namespace

void ImGuiLayer::SetDarkThemeColors()
{
	ImVec4* colors = ImGui::GetStyle().Colors;
	colors[ImGuiCol_WindowBg] = ImVec4(0.1f, 0.105f, 0.11f, 1.0f);
	colors[ImGuiCol_FrameBg] = ImVec4(0.2f, 0.205f, 0.21f, 1.0f);
	colors[ImGuiCol_FrameBgHovered] = ImVec4(0.3f, 0.305f, 0.31f, 1.0f);
	colors[ImGuiCol_FrameBgActive] = ImVec4(0.15f, 0.1505f, 0.151f, 1.0f);
	colors[ImGuiCol_TitleBg] = ImVec4(0.15f, 0.1505f, 0.151f, 1.0f);
	colors[ImGuiCol_TitleBgActive] = ImVec4(0.15f, 0.1505f, 0.151f, 1.0f);
	colors[ImGuiCol_TitleBgCollapsed] = ImVec4(0.15f, 0.1505f, 0.151f, 1.0f);
	colors[ImGuiCol_ScrollbarBg] = ImVec4(0.02f, 0.02f, 0.02f, 0.53f);
	colors[ImGuiCol_ScrollbarGrab] = ImVec4(0.31f, 0.31f, 0.31f, 1.0f);
	colors[ImGuiCol_ScrollbarGrabHovered] = ImVec4(0.41f, 0.41f, 0.41f, 1.0f);
	colors[ImGuiCol_ScrollbarGrabActive] = ImVec4(0.51f, 0.51f, 0.51f, 1.0f);
	colors[ImGuiCol_CheckMark] = ImVec4(0.94f, 0.94f, 0.94f, 1.0f);
	colors[ImGuiCol_SliderGrab] = ImVec4(0.51f, 0.51f, 0.51f, 0.7f);
	colors[ImGuiCol_SliderGrabActive] = ImVec4(0.66f, 0.66f, 0.66f, 1.0f);
	colors[ImGuiCol_Button] = ImVec4(0.2f, 0.205f, 0.21f, 1.0f);
	colors[ImGuiCol_ButtonHovered] = ImVec4(0.3f, 0.305f, 0.31f, 1.0f);
	colors[ImGuiCol_ButtonActive] = ImVec4(0.15f, 0.1505f, 0.151f, 1.0f);
	colors[ImGuiCol_Header] = ImVec4(0.2f, 0.205f, 0.21f, 1.0f);
	colors[ImGuiCol_HeaderHovered] = ImVec4(0.3f, 0.305f, 0.31f, 1.0f);
	colors[ImGuiCol_HeaderActive] = ImVec4(0.15f, 0.1505f, 0.151f, 1.0f);
	colors[ImGuiCol_ResizeGrip] = ImVec4(0.91f, 0.91f, 0.91f, 0.25f);
	colors[ImGuiCol_ResizeGripHovered] = ImVec4(0.81f, 0.81f, 0.81f, 0.67f);
	colors[ImGuiCol_ResizeGripActive] = ImVec4(0.46f, 0.46f, 0.46f, 0.95f);
	colors[ImGuiCol_TabHovered] = ImVec4(0.38f, 0.3805f, 0.381f, 1.0f);
	colors[ImGuiCol_Tab] = ImVec4(0.15f, 0.1505f, 0.151f, 1.0f);
	colors[ImGuiCol_TabSelected] = ImVec4(0.28f, 0.2805f, 0.281f, 1.0f);
	colors[ImGuiCol_TabDimmed] = ImVec4(0.15f, 0.1505f, 0.151f, 1.0f);
	colors[ImGuiCol_TabDimmedSelected] = ImVec4(0.2f, 0.205f, 0.21f, 1.0f);
}

void ImGuiLayer::SetDarkThemeV2Colors()
{
	ImGuiStyle& style = ImGui::GetStyle();
	ImVec4* colors = style.Colors;
	colors[ImGuiCol_Text] = Rgba8(192, 192, 192, 255);
	colors[ImGuiCol_WindowBg] = Rgba8(21, 21, 21, 255);
	colors[ImGuiCol_ChildBg] = Rgba8(36, 36, 36, 255);
	colors[ImGuiCol_PopupBg] = Rgba8(50, 50, 50, 255);
	colors[ImGuiCol_Border] = Rgba8(26, 26, 26, 255);
	// Equal frame colours: hovering or activating a frame does not change its look.
	colors[ImGuiCol_FrameBg] = Rgba8(15, 15, 15, 255);
	colors[ImGuiCol_FrameBgHovered] = Rgba8(15, 15, 15, 255);
	colors[ImGuiCol_FrameBgActive] = Rgba8(15, 15, 15, 255);
	colors[ImGuiCol_TitleBg] = Rgba8(21, 21, 21, 255);
	colors[ImGuiCol_TitleBgActive] = Rgba8(21, 21, 21, 255);
	colors[ImGuiCol_TitleBgCollapsed] = ImVec4(0.15f, 0.1505f, 0.151f, 1.0f);
	colors[ImGuiCol_MenuBarBg] = ImVec4(0.0f, 0.0f, 0.0f, 0.0f);
	colors[ImGuiCol_ScrollbarBg] = ImVec4(0.02f, 0.02f, 0.02f, 0.53f);
	colors[ImGuiCol_ScrollbarGrab] = ImVec4(0.31f, 0.31f, 0.31f, 1.0f);
	colors[ImGuiCol_ScrollbarGrabHovered] = ImVec4(0.41f, 0.41f, 0.41f, 1.0f);
	colors[ImGuiCol_ScrollbarGrabActive] = ImVec4(0.51f, 0.51f, 0.51f, 1.0f);
	colors[ImGuiCol_CheckMark] = Rgba8(192, 192, 192, 255);
	colors[ImGuiCol_SliderGrab] = ImVec4(0.51f, 0.51f, 0.51f, 0.7f);
	colors[ImGuiCol_SliderGrabActive] = ImVec4(0.66f, 0.66f, 0.66f, 1.0f);
	colors[ImGuiCol_Button] = Rgba8(56, 56, 56, 200);
	colors[ImGuiCol_ButtonHovered] = Rgba8(70, 70, 70, 255);
	colors[ImGuiCol_ButtonActive] = Rgba8(56, 56, 56, 150);
	colors[ImGuiCol_Header] = Rgba8(47, 47, 47, 255);
	colors[ImGuiCol_HeaderHovered] = Rgba8(0, 0, 0, 80);
	colors[ImGuiCol_HeaderActive] = Rgba8(47, 47, 47, 255);
	colors[ImGuiCol_Separator] = Rgba8(26, 26, 26, 255);
	colors[ImGuiCol_SeparatorHovered] = Rgba8(39, 185, 242, 150);
	colors[ImGuiCol_SeparatorActive] = Rgba8(39, 185, 242, 255);
	colors[ImGuiCol_ResizeGrip] = ImVec4(0.91f, 0.91f, 0.91f, 0.25f);
	colors[ImGuiCol_ResizeGripHovered] = ImVec4(0.81f, 0.81f, 0.81f, 0.67f);
	colors[ImGuiCol_ResizeGripActive] = ImVec4(0.46f, 0.46f, 0.46f, 0.95f);
	colors[ImGuiCol_TabHovered] = Rgba8(36, 36, 36, 255);
	colors[ImGuiCol_Tab] = Rgba8(26, 26, 26, 255);
	colors[ImGuiCol_TabSelected] = Rgba8(36, 36, 36, 255);
	colors[ImGuiCol_TabSelectedOverline] = ImVec4(0.0f, 0.0f, 0.0f, 0.0f);
	colors[ImGuiCol_TabDimmed] = Rgba8(26, 26, 26, 255);
	colors[ImGuiCol_TabDimmedSelected] = Rgba8(36, 36, 36, 255);
	colors[ImGuiCol_TabDimmedSelectedOverline] = ImVec4(0.0f, 0.0f, 0.0f, 0.0f);
	colors[ImGuiCol_TableHeaderBg] = Rgba8(47, 47, 47, 255);
	colors[ImGuiCol_TableBorderLight] = Rgba8(26, 26, 26, 255);

	style.FrameRounding = 2.5f;
	style.FrameBorderSize = 1.0f;
	style.IndentSpacing = 11.0f;
	style.TabRounding = 0.0f;
	style.TabBorderSize = 0.5f;
	// Negative: the close button of every tab is always visible.
	style.TabCloseButtonMinWidthSelected = -1.0f;
	style.TabCloseButtonMinWidthUnselected = -1.0f;
	style.TabBarBorderSize = 0.0f;
	style.TabBarOverlineSize = 0.0f;
}

void ImGuiLayer::ApplyEditorStyle(bool viewportsEnabled)
{
	ImGui::StyleColorsDark();
	SetDarkThemeV2Colors();
	ImGuiStyle& style = ImGui::GetStyle();
	// Platform windows are plain rectangles: round corners and a see-through background would show
	// the desktop behind a window torn out of the main one.
	if (viewportsEnabled)
	{
		style.WindowRounding = 0.0f;
		style.Colors[ImGuiCol_WindowBg].w = 1.0f;
	}
	ImVec4& windowBg = style.Colors[ImGuiCol_WindowBg];
	windowBg = ImVec4(0.15f, 0.15f, 0.15f, windowBg.w);
}

} // namespace Vorna
