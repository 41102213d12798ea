#include "Vorna/Platform/GLFW/GLFWAdditions.h"

#include <GLFW/glfw3.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

// GLFW's native access, declared here: glfw3native.h pulls in the XRandR headers for its monitor
// functions, which these additions do not use.
extern "C" {
Display* glfwGetX11Display(void);
Window glfwGetX11Window(GLFWwindow* window);
}

#include <unordered_map>

namespace {

// The per-window slots. An entry leaves with its callback (the window removes it when destroyed).
std::unordered_map<GLFWwindow*, GLFWtitlebarhittestfun> s_TitlebarHitTestCallbacks;

// glfwGetPlatform reports GLFW_NOT_INITIALIZED itself and answers 0 then.
bool IsX11()
{
	return glfwGetPlatform() == GLFW_PLATFORM_X11;
}

// EWMH: _NET_WM_MOVERESIZE direction "move", source "normal application".
constexpr long NetWmMoveResizeMove = 8;
constexpr long NetWmSourceApplication = 1;

} // namespace

GLFWtitlebarhittestfun glfwSetTitlebarHitTestCallback(GLFWwindow* window, GLFWtitlebarhittestfun callback)
{
	if (glfwGetPlatform() == 0)
		return nullptr;
	const auto it = s_TitlebarHitTestCallbacks.find(window);
	const GLFWtitlebarhittestfun previous = it == s_TitlebarHitTestCallbacks.end() ? nullptr : it->second;
	if (callback)
		s_TitlebarHitTestCallbacks[window] = callback;
	else if (it != s_TitlebarHitTestCallbacks.end())
		s_TitlebarHitTestCallbacks.erase(it);
	return previous;
}

void glfwInputTitlebarHitTest(GLFWwindow* window, int x, int y, int* hit)
{
	const auto it = s_TitlebarHitTestCallbacks.find(window);
	if (it != s_TitlebarHitTestCallbacks.end())
		it->second(window, x, y, hit);
}

void glfwSetPopupParent(GLFWwindow* popup, GLFWwindow* parent)
{
	if (!popup || !IsX11())
		return;
	Display* display = glfwGetX11Display();
	const Window popupWindow = glfwGetX11Window(popup);
	if (parent)
		XSetTransientForHint(display, popupWindow, glfwGetX11Window(parent));
	else
		XDeleteProperty(display, popupWindow, XInternAtom(display, "WM_TRANSIENT_FOR", False));
	XFlush(display);
}

void glfwDragWindow(GLFWwindow* window)
{
	if (!window || !IsX11())
		return;
	Display* display = glfwGetX11Display();
	const Window x11Window = glfwGetX11Window(window);
	Window root = 0, child = 0;
	int rootX = 0, rootY = 0, windowX = 0, windowY = 0;
	unsigned int mask = 0;
	if (!XQueryPointer(display, x11Window, &root, &child, &rootX, &rootY, &windowX, &windowY, &mask))
		return;

	// The window manager can only take the pointer over once the application lets go of it.
	XUngrabPointer(display, CurrentTime);
	XEvent event{};
	event.xclient.type = ClientMessage;
	event.xclient.window = x11Window;
	event.xclient.message_type = XInternAtom(display, "_NET_WM_MOVERESIZE", False);
	event.xclient.format = 32;
	event.xclient.data.l[0] = rootX;
	event.xclient.data.l[1] = rootY;
	event.xclient.data.l[2] = NetWmMoveResizeMove;
	event.xclient.data.l[3] = Button1;
	event.xclient.data.l[4] = NetWmSourceApplication;
	XSendEvent(display, root, False, SubstructureRedirectMask | SubstructureNotifyMask, &event);
	XFlush(display);
}
