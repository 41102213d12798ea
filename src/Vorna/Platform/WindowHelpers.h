#pragma once

#include <cstdint>

// What the window layer needs of the desktop beyond GLFW. Each takes the GLFW window as an opaque
// pointer; a null window is accepted and does nothing. Main thread.
namespace Vorna {

// Sets the window's icon (the taskbar's and the title bar's) from encoded image bytes (PNG and
// the other formats stb_image reads). Nothing for null or empty data; bytes that do not decode
// are logged and ignored. True when the icon was set.
bool SetWindowIcon(void* glfwWindow, const uint8_t* data, uint64_t size);

// Prepares a window whose title bar the editor draws itself. X11 and Wayland windows without
// decorations need nothing more, so this does nothing here.
void ConfigureWindowForCustomTitleBar(void* glfwWindow, float titleBarHeight);

// Whether the user is resizing the window right now. The desktop does not say on this platform:
// always false.
bool IsWindowInLiveResize(void* glfwWindow);

// Whether the window is full screen, i.e. owns a monitor.
bool IsWindowFullscreen(void* glfwWindow);

} // namespace Vorna
