#pragma once

// Whether ImGui takes mouse input, and whether it wants text typed into it. With an ImGui context
// they read and write its configuration flags; without one (headless runs) they keep the flags
// themselves, so the code that reads and sets them (cursor capture, camera navigation) still runs.
// Main thread.
namespace Vorna::ImGuiEx {

// True when ImGui takes the mouse (the default): neither NoMouse nor NoMouseCursorChange is set.
bool IsInputEnabled();
// Clears both flags, or with false sets both; no other configuration flag changes.
void SetInputEnabled(bool enabled);

// True while a text field has the keyboard (ImGui's WantTextInput), so keys are text, not commands.
bool WantsTextInput();
void SetWantsTextInput(bool wants);

} // namespace Vorna::ImGuiEx
