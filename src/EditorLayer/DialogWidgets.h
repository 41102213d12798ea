#pragma once

#include <string_view>

namespace Vorna {

// The widgets a message box's body draws, behind one interface: the ImGui layer forwards them to
// Dear ImGui's current frame; tests record them and press buttons. Main thread.
class DialogWidgets
{
public:
	virtual ~DialogWidgets() = default;

	virtual void PushFont(std::string_view name) = 0;
	virtual void PopFont() = 0;
	virtual void Text(std::string_view text) = 0;
	// Text that wraps at the window's width.
	virtual void TextWrapped(std::string_view text) = 0;
	virtual void Separator() = 0;
	virtual void Spacing() = 0;
	// A horizontal row of widgets (a stack layout of zero size, aligned left) under an ImGui id.
	virtual void BeginHorizontal(std::string_view id) = 0;
	virtual void EndHorizontal() = 0;
	// A button of the default size; true on the frame it was pressed.
	virtual bool Button(std::string_view label) = 0;
	// Closes the message box being drawn.
	virtual void CloseCurrentPopup() = 0;
};

} // namespace Vorna
