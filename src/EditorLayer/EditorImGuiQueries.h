#pragma once

#include <string>

// What the editor layer asks Dear ImGui outside of drawing: keyboard focus and text input. Every
// query answers false, and every request does nothing, while no ImGui context exists (a run
// without a window). Main thread.
namespace Vorna::EditorImGui {

// A text field has the keyboard (ImGui's WantTextInput).
bool WantsTextInput();
// The window of that name, or a window inside it, has the focus.
bool IsWindowFocused(const std::string& windowName);
// Gives the window of that name the focus; nothing when it was never drawn.
void FocusWindow(const std::string& windowName);
// Queues the modal box that explains how to mend an entity's broken prefab reference;
// `documentationSite` is the address its links start with.
void ShowInvalidPrefabMessageBox(const std::string& documentationSite);

} // namespace Vorna::EditorImGui
