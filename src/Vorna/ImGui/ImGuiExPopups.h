#pragma once

#include <imgui.h>

#include <string>

// The editor's popup frame, section headers for context menus and a button that looks like a
// closed combo box. Main thread, inside an ImGui window.
namespace Vorna::ImGuiEx {

// ImGui's popup, filled with the editor's vertical gradient and outline; inside it rows hover in
// translucent black and the padding is 1 pixel. False, with nothing pushed, while the popup is
// closed: call EndPopup only after true.
bool BeginPopup(const char* popupId, ImGuiWindowFlags flags = 0);
void EndPopup();

// A collapsing header with a rule drawn from its label to the window's right edge; true when open.
bool ContextMenuHeader(const char* label, ImGuiTreeNodeFlags flags = 0);
// Grey text over a one-pixel separator, optionally unindenting before and indenting after.
void PopupMenuHeader(const std::string& text, bool indentAfter = true, bool unindentBefore = false);

// The closed face of a combo box (preview text, arrow, label) that opens nothing: true in the
// frame it is clicked, so the caller can open a picker of its own. Honours NoArrowButton,
// NoPreview and CustomPreview. False for a window that skips its items.
bool FakeComboBoxButton(const char* label, const char* previewText, ImGuiComboFlags flags = 0);

} // namespace Vorna::ImGuiEx
