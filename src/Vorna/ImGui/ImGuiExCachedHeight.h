#pragma once

// Heights of blocks measured in one frame and read in a later one, so a panel can lay out this
// frame with last frame's size of a block. Kept in the current window's state storage (never on
// disk). Main thread, inside an ImGui window; Begin and End are a strict pair in one window.
namespace Vorna::ImGuiEx {

// The height last measured for `id` in the current window; `defaultHeight` before the first.
float GetCachedHeight(const char* id, float defaultHeight);
// Opens the block `id` (an id scope) and notes where it starts.
void BeginCachedHeight(const char* id);
// Closes the block and stores its height for GetCachedHeight.
void EndCachedHeight();

} // namespace Vorna::ImGuiEx
