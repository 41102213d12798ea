#pragma once

#include <imgui.h>

struct ImGuiWindow;
struct ImRect;

// A window frame the editor draws itself (its main window has no system decoration): a menu bar in
// any rectangle of a window (the custom title bar), the outer border and manual resizing. These
// work on ImGui's internal window fields. Main thread, inside an ImGui frame.
namespace Vorna::ImGuiEx {

// Starts a menu bar in `barRect`, whose Min.x, Min.y and Max.y are offsets from the window's
// position and whose Max.x is a screen x (the callers pass the current screen x plus the available
// width). The window needs no menu-bar flag, and the bar's clip rectangle never starts left of the
// window. False for a window that skips its items; call EndMenuBar only after true.
bool BeginMenuBar(const ImRect& barRect);
// Ends the bar; a keyboard move left or right out of one of its open menus goes on to the next menu.
void EndMenuBar();

// The window's outline, the border being dragged (accent of the active separator) and the line
// under its title bar.
void RenderWindowOuterBorders(ImGuiWindow* window);

// Resize grips (and, with io.ConfigWindowsResizeFromEdges, borders) for the current window, which
// carries NoResize so that ImGui leaves it alone: applies the size and position dragged to and
// reports them. False, references untouched, for a collapsed window, a docked window hosting no
// dock node, an auto-resizing window or one that was not active last frame; false with the
// references set to the current size and position when nothing is dragged.
bool UpdateWindowManualResize(ImGuiWindow* window, ImVec2& newSize, ImVec2& newPosition);

} // namespace Vorna::ImGuiEx
