#pragma once

#include "Vorna/Core/TimeManager.h"
#include "Vorna/Scene/Components.h"

#include <imgui.h>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include <cstddef>
#include <string>
#include <type_traits>

// The property grid: a two-column layout whose left column holds a row's label (with an optional
// help marker) and whose right column holds one widget editing a value in place. Every row starts
// in the label column, leaves the cursor in the label column of the next row, and returns whether
// its value changed in this frame. A row asked to (`recordUndo`) records the value it replaced on
// the editor's undo stack. A row's widget id is "##" + its label: two rows with one label in one
// grid share an id, so give them a scope of their own (ImGui::PushID). Main thread, inside a window.
namespace Vorna::ImGuiEx {

template<typename T>
concept PropertyInteger = std::is_integral_v<T> && !std::is_same_v<T, bool>;

// --- Grid ----------------------------------------------------------------------------------------

// Opens a grid (an id scope with ImGui's legacy columns). With 2 columns and a fraction other than
// 0.5 the first column is set to that fraction of the width once; the user's resizing is kept after.
void BeginPropertyGrid(int columns = 2, const char* id = nullptr, float firstColumnFraction = 0.5f);
void EndPropertyGrid();

// The label cell of a row: the label and, for a non-empty help text, a help marker on its line.
void DrawPropertyLabel(const char* label, const char* helpText = nullptr);
// The value cell's set-up after the label: next column, down 4 pixels, item width -1.
void BeginPropertyValue();
// Closes a row: pops the item width, moves to the next row's label column and draws the separator.
void EndPropertyRow();

// --- Headers, dividers and buttons --------------------------------------------------------------

// A framed tree node showing the name upper-cased; when it returns true the caller pops it.
bool PropertyGridHeader(const std::string& name, bool defaultOpen = true);
bool DrawCollapsibleSection(const char* label, ImGuiTreeNodeFlags treeNodeFlags = 0);
// A label with a line across both columns, filling one grid row.
void PropertyDivider(const char* label, float fontSize = 0.0f, float thickness = 1.0f, ImU32 colour = 0xffffffff);
bool PropertyButton(const char* label, const char* buttonText, const char* helpText = nullptr, bool centred = false);

// --- Value rows ------------------------------------------------------------------------------------

bool Property(const char* label, std::string& value, const char* helpText = nullptr, bool recordUndo = false);
bool PropertyMultiline(const char* label, std::string& value, const char* helpText = nullptr, bool recordUndo = false);
// Read-only text; never reports a change.
bool Property(const char* label, const std::string& value, const char* helpText = nullptr);
bool Property(const char* label, const char* value, const char* helpText = nullptr);
// Text in the caller's buffer of `bufferSize` bytes; records no undo, whatever `recordUndo` says.
bool Property(const char* label, char* buffer, size_t bufferSize, const char* helpText = nullptr, bool recordUndo = false);
bool Property(const char* label, bool& value, const char* helpText = nullptr, bool recordUndo = false);
// Integer drag; min and max limit the value only when min < max.
template<PropertyInteger T>
bool Property(const char* label, T& value, T min, T max, const char* helpText = nullptr, bool recordUndo = false);
bool Property(const char* label, float& value, float speed = 0.1f, float min = 0.0f, float max = 0.0f, const char* helpText = nullptr, bool recordUndo = false);
bool Property(const char* label, double& value, float speed = 0.1f, double min = 0.0, double max = 0.0, const char* helpText = nullptr, bool recordUndo = false);
bool Property(const char* label, glm::vec2& value, float speed = 0.1f, float min = 0.0f, float max = 0.0f, const char* helpText = nullptr, bool recordUndo = false);
bool Property(const char* label, glm::vec3& value, float speed = 0.1f, float min = 0.0f, float max = 0.0f, const char* helpText = nullptr, bool recordUndo = false);
bool Property(const char* label, glm::vec4& value, float speed = 0.1f, float min = 0.0f, float max = 0.0f, const char* helpText = nullptr, bool recordUndo = false);
bool Property(const char* label, glm::bvec3& value, const char* helpText = nullptr, bool recordUndo = false);
bool PropertyColor(const char* label, glm::vec3& value, const char* helpText = nullptr, bool recordUndo = false);
bool PropertyColor(const char* label, glm::vec4& value, const char* helpText = nullptr, bool recordUndo = false);
// Seven checkboxes, one per prefab flag bit.
bool Property(const char* label, PrefabFlags& flags, bool recordUndo);
// A time-manager runner: name, frequency and a remove button. True when the name or frequency
// changed; a press of the remove button only sets `*removeRequested` (the button is disabled when
// it is null or the runner is locked).
bool Property(const char* label, TimeManager::RunnerConfig& runner, bool* removeRequested, const char* helpText = nullptr, bool recordUndo = false);

} // namespace Vorna::ImGuiEx
