#pragma once

#include <cstddef>
#include <string>

// The editor's search box. Main thread, inside an ImGui window.
namespace Vorna::ImGuiEx::Widgets {

// A one-line search field over `text`, edited through a buffer of `capacity` bytes (longer text is
// cut to capacity - 1 bytes): the hint while empty, a magnifier at the left and, while the text is
// not empty, a clear button at the right. When `grabFocus` points to true, the field takes the
// keyboard focus as soon as its window is focused with no item active and no mouse click this
// frame, and the flag turns false once the field has the focus. Returns true when the text was
// typed or cleared this frame.
bool SearchField(std::string& text, std::size_t capacity, const char* hint, bool* grabFocus = nullptr);

template<std::size_t Capacity = 256>
bool SearchWidget(std::string& text, const char* hint, bool* grabFocus = nullptr)
{
	return SearchField(text, Capacity, hint, grabFocus);
}

} // namespace Vorna::ImGuiEx::Widgets
