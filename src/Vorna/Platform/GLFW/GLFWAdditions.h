#pragma once

// Small additions to GLFW 3.4 that the window needs and stock GLFW lacks, kept beside GLFW rather
// than inside it. They take GLFW's own window handle and run on the main thread, like GLFW's
// window functions.

struct GLFWwindow;

// Asks the application whether a point (content coordinates) is on its custom title bar; a
// non-zero answer written through hit means yes.
typedef void (*GLFWtitlebarhittestfun)(GLFWwindow* window, int x, int y, int* hit);

// Stores the window's title-bar hit-test callback (null removes it) and returns the previous one.
// Without an initialised GLFW: GLFW_NOT_INITIALIZED through the error callback, null returned,
// nothing stored. No X11 or Wayland path asks the question; a desktop back end that does calls
// glfwInputTitlebarHitTest.
GLFWtitlebarhittestfun glfwSetTitlebarHitTestCallback(GLFWwindow* window, GLFWtitlebarhittestfun callback);

// Passes the question to the window's callback; without one, *hit keeps the caller's preset.
void glfwInputTitlebarHitTest(GLFWwindow* window, int x, int y, int* hit);

// Makes parent the window the desktop keeps the popup above (X11: the transient-for hint); null
// clears it. Nothing on other platforms.
void glfwSetPopupParent(GLFWwindow* popup, GLFWwindow* parent);

// Hands the window to the window manager for a move that follows the pointer from where it is
// now (X11: the EWMH move request). Nothing without a window manager or on other platforms.
void glfwDragWindow(GLFWwindow* window);
