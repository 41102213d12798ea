#pragma once

namespace Vorna {

// Configures the current ImGui context for the editor: keyboard navigation, docking, title-bar-only
// window moves, every input event of a frame applied in that frame, click-to-type on drag fields,
// and multi-viewports in which popups, menus and tooltips reaching past the main window get windows
// of their own while editor windows stay in the main window. The window system may only be called from the main thread, so viewports (whose
// callbacks run with the ImGui frame) are turned on only when ImGui runs there; otherwise they stay
// off, with one info line. Main thread, right after the context is made.
void ConfigureImGuiForEditor(bool imguiRunsOnMainThread);

} // namespace Vorna
