#pragma once

// Whether ImGui takes mouse and keyboard input, and whether it wants text typed into it. The
// ImGui context comes with the window system; until then these hold the flags themselves, so
// the code that reads and sets them (cursor capture, camera navigation) runs headless. Main thread.
namespace Vorna::ImGuiEx {

// True when ImGui takes mouse and keyboard input (the default).
bool IsInputEnabled();
void SetInputEnabled(bool enabled);

// True while a text field has the keyboard (ImGui's WantTextInput), so keys are text, not commands.
bool WantsTextInput();
void SetWantsTextInput(bool wants);

} // namespace Vorna::ImGuiEx
