#pragma once

namespace Vorna {

class EditorPopups;
class ImGuiDialogWidgets;

// Draws the oldest open message box of `popups` as a modal Dear ImGui popup, once per frame: a box
// whose body a function draws first (its popup "<title>##MessageBox<opening>", `Width` pixels wide,
// as tall as its content, centred on the main viewport when it appears), otherwise the oldest
// queued box with its text and "OK". A box leaves `popups` when its body closes it or the user
// closes it from its title bar (which tells the body nothing). Main thread, inside an ImGui frame.
void RenderEditorMessageBoxes(EditorPopups& popups, ImGuiDialogWidgets& widgets);

} // namespace Vorna
