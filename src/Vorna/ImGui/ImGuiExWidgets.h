#pragma once

#include "Vorna/Core/Ref.h"
#include "Vorna/ImGui/ImGuiExImages.h" // texture ids, images and image buttons
#include "Vorna/Renderer/Texture.h" // toolbar buttons hold their icon

#include <imgui.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <tuple>

struct ImRect;

// Small self-contained widgets that editor panels draw inside their windows: checkbox rows of a
// property grid, a progress bar with two-tone text, a spinner, a path shortener, a toolbar of icon
// buttons and a splitter bar. Main thread, once per frame between a window's begin and end.
namespace Vorna::ImGuiEx {

// Where a toolbar sits relative to its anchor: its left edge (None), centred on it, or its right
// edge (Right wins over Center).
enum class ToolbarFlags : uint32_t
{
	None = 0,
	Center = 1,
	Right = 2,
};

enum ToolbarButtonFlags : uint32_t
{
	ToolbarButtonFlags_None = 0,
	ToolbarButtonFlags_FlipHorizontal = 1, // the icon mirrored left to right
	ToolbarButtonFlags_Active = 2,         // shown as the chosen one, in accent tints
};

// Icon (null draws a plain square of the button size), tooltip, flags, action.
using ToolbarButton = std::tuple<Ref<Texture2D>, const char*, uint32_t, std::function<void()>>;

// A row of checkboxes in a two-column property grid: the label, then one PropertyCheckboxGroup per
// checkbox on one line, then EndCheckboxGroup. With `recordUndo` a change is one undo step.
// True in the frame the checkbox changed.
void BeginCheckboxGroup(const char* label);
bool PropertyCheckboxGroup(const char* label, bool& value, bool recordUndo = true);
void EndCheckboxGroup();

// A button in a property grid's column; moves on to the next column.
bool Button(const char* label, ImVec2 size = ImVec2(0, 0));

// A grid row with a centred checkbox for one bit of a prefab's 16-bit flag set; with `recordUndo`
// the whole previous set is one undo step. True when the bit changed.
bool PropertyPrefabFlagCheckbox(const char* label, uint16_t& flags, uint16_t flag, bool recordUndo = true);

// A rounded button at screen `position` with an optional 14-pixel icon and centred white text. A
// disabled button is never hovered or clicked. True when clicked.
bool IconTextButton(const char* id, const char* text, const Ref<Texture2D>& icon, ImVec2 position, ImVec2 size, bool disabled = false);

// An 18-pixel icon tinted `colour` (a ring without an icon), "label:" dimmed and the value in `colour`.
void DrawStatusRow(const Ref<Texture2D>& icon, const char* label, ImVec4 colour, const char* value);

// A three-quarter arc turning at 5 radians a second, in a square of twice the radius.
void DrawSpinner(float radius, float thickness, ImU32 colour);

// A bar filled to `fraction` (clamped to 0..1) in `fillColour`, with `text` white over the fill and
// grey over the rest. A zero width takes the available width, a zero height one frame height.
void DrawMaskedProgressBar(const char* text, float fraction, ImVec2 size = ImVec2(0, 0), ImVec4 fillColour = ImVec4(0.925f, 0.62f, 0.141f, 1.0f));

// The text to show for `path` in at most `maxWidth` pixels of the current font: "parent/name", else
// the name, else "..." and the longest tail of the name that fits, else "...".
std::string FitPath(const std::filesystem::path& path, float maxWidth);

// A child window of icon buttons at the window-local `anchor` (button slots of size + 8 and a
// margin of 8), the row centred inside. Returns its size. A pressed button runs its action; a
// button without an action does nothing.
ImVec2 Toolbar(const char* id, ImVec2 anchor, float buttonSize, ToolbarFlags flags, std::span<const ToolbarButton> buttons);

// A bar 8 pixels high across the row that adds the mouse's vertical movement to `height` while
// dragged. True while dragged; the caller clamps the height.
bool HorizontalSplitter(const char* id, float& height);

// An info icon that opens the documentation page on a click (its tooltip "Open docs: <title>") and
// offers "Copy URL" on a right click. True when clicked. `rect` is in screen space; the size form
// puts a square of `size` at the cursor.
bool DocsButton(const char* id, const char* title, std::string_view page, const ImRect& rect);
bool DocsButton(const char* id, const char* title, std::string_view page, float size);

} // namespace Vorna::ImGuiEx
