#pragma once

#include "Vorna/Core/Ref.h"

namespace Vorna {

class Window;

// Keyboard and mouse state as the frame loop drives it. The key and button tables come with the
// window system; what exists so far is the host window and the end of the input frame.
class Input
{
public:
	// The window that input queries read; an empty reference means the application's main window.
	// Main thread.
	static void SetHostWindow(const Ref<Window>& window);
	static Ref<Window> GetHostWindow();
	// Ends the input frame: released keys and buttons become idle, the scroll returns to zero.
	// Main thread.
	static void ClearReleasedKeys();
};

} // namespace Vorna
