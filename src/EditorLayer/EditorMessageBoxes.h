#pragma once

namespace Vorna {

class EditorPopups;
class ImGuiDialogWidgets;

// Draws the editor's message boxes through the UI kit's queue (ImGuiEx::RenderMessageBoxes), with
// every box other code queued there: boxes open one at a time, while no other popup is open. The
// oldest box of `popups` is handed to that queue, a box whose body a function draws first (`Width`
// pixels wide, as tall as its content), otherwise the oldest text box with "OK"; each is a modal
// centred on the main viewport. A box leaves `popups` when its body closes it or the user closes
// it from its title bar (which tells the body nothing); a box `popups` drops while open closes.
// Call once per frame. Main thread, inside an ImGui frame.
void RenderEditorMessageBoxes(EditorPopups& popups, ImGuiDialogWidgets& widgets);

} // namespace Vorna
