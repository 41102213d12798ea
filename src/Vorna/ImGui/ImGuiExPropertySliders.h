#pragma once

#include <imgui.h>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include <type_traits>

// Property-grid rows for bounded numbers: sliders that turn into a typed field on double-click and
// number fields with step buttons. Same row layout, change result and undo flag as the other
// property rows (ImGuiExPropertyGrid.h). Main thread, inside a two-column grid.
namespace Vorna::ImGuiEx {

// A slider from min to max; a double-click switches it to a typed field until the field is left.
// A typed value is clamped into [min, max] when the field is left, and reported as a change (so it
// is recorded for undo) when it differs from the value at the row's start.
template<typename T>
	requires std::is_same_v<T, int> || std::is_same_v<T, float> || std::is_same_v<T, double>
bool PropertySlider(const char* label, T& value, T min, T max, const char* helpText = nullptr, bool recordUndo = false);
bool PropertySlider(const char* label, glm::vec2& value, float min, float max, const char* helpText = nullptr, bool recordUndo = false);
bool PropertySlider(const char* label, glm::vec3& value, float min, float max, const char* helpText = nullptr, bool recordUndo = false);
bool PropertySlider(const char* label, glm::vec4& value, float min, float max, const char* helpText = nullptr, bool recordUndo = false);

// A number field with step buttons. With ImGuiInputTextFlags_EnterReturnsTrue in `inputTextFlags`
// the row reports a change only in the frame the edit is confirmed; otherwise in every frame typing
// or a step button changed the value.
template<typename T>
	requires std::is_integral_v<T> && (!std::is_same_v<T, bool>)
bool PropertyInput(const char* label, T& value, T step = 1, T stepFast = 10, ImGuiInputTextFlags inputTextFlags = 0,
	const char* helpText = nullptr, bool recordUndo = false);

} // namespace Vorna::ImGuiEx
