#include "Vorna/Platform/Platform.h"

#include <X11/Xlib.h>

namespace Vorna {

bool Platform::IsDisplayReachable()
{
	if (HasEnvironmentVariable("WAYLAND_DISPLAY"))
		return true;
	if (!HasEnvironmentVariable("DISPLAY"))
		return false;
	// A DISPLAY left over from a closed session names nothing: only a connection tells.
	Display* display = XOpenDisplay(nullptr);
	if (!display)
		return false;
	XCloseDisplay(display);
	return true;
}

} // namespace Vorna
