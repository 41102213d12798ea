#pragma once

struct ImGuiContext;

namespace Vorna {

// Editor windows may dock and float inside the main window but never become windows of their own:
// every ImGui window that is not a child, popup, tooltip or menu and has been placed in another
// viewport is put back into the main viewport, inside its rectangle. Popups, menus, tooltips and
// modal dialogs keep their platform windows. Thread that runs ImGui.
void KeepTopLevelWindowsInMainViewport();

// Runs KeepTopLevelWindowsInMainViewport at the end of every frame of the context, after the
// windows chose their viewports and before ImGui turns viewports into platform windows, so a
// viewport given to a top-level window is abandoned before any platform window is made for it.
void InstallMainViewportRule(ImGuiContext* context);

} // namespace Vorna
