#pragma once

#include <imgui.h>

#include <string>

// ImGui's text fields over a std::string that grows as the user types (the ImGui build we link
// carries no std::string variants). Main thread, inside an ImGui window.
namespace Vorna::ImGuiEx {

// `callback` (optional) gets every event but the resize, with the flags' callback events.
bool InputText(const char* label, std::string* text, ImGuiInputTextFlags flags = 0, ImGuiInputTextCallback callback = nullptr);
bool InputTextMultiline(const char* label, std::string* text, const ImVec2& size = ImVec2(0, 0), ImGuiInputTextFlags flags = 0,
	ImGuiInputTextCallback callback = nullptr);

} // namespace Vorna::ImGuiEx
