#pragma once

#include "Vorna/Core/KeyCodes.h"
#include "Vorna/Core/Ref.h"

#include <glm/vec2.hpp>

#include <cstdint>

namespace Vorna {

class Event;
class Window;
enum class CursorMode : uint8_t;

// Polled keyboard and mouse state of the current input frame. The application feeds it the
// window's input events (OnEvent) and ends each frame with ClearReleasedKeys; a replay or a test
// drives it through the same setters. Main thread.
class Input
{
public:
	// The window that input queries read; an empty reference means the application's main window.
	static void SetHostWindow(const Ref<Window>& window);
	static Ref<Window> GetHostWindow();

	// True on the frame the key went down.
	static bool IsKeyPressed(KeyCode key);
	// True while the key is pressed or held.
	static bool IsKeyDown(KeyCode key);
	// True on the frame the key went up.
	static bool IsKeyReleased(KeyCode key);
	static KeyState GetKeyState(KeyCode key);
	// True while the button is pressed or held.
	static bool IsMouseButtonDown(MouseButton button);
	static KeyState GetMouseButtonState(MouseButton button);

	// Cursor position in window coordinates of the host window.
	static float GetMouseX();
	static float GetMouseY();
	static glm::vec2 GetMousePosition();
	// Scroll received during the current frame; 0 when none.
	static float GetMouseScrollX();
	static float GetMouseScrollY();

	// The host window's cursor mode (the stand-in's own when there is no window).
	static CursorMode GetCursorMode();
	// Applies the mode to the host window (else the main window); with the application's ImGui
	// layer running, ImGui takes input exactly while the mode is Normal.
	static void SetCursorMode(CursorMode mode);

	// --- Feeding the state ---

	// Updates the state from a key, mouse button, mouse move or scroll event; others are ignored.
	static void OnEvent(const Event& event);
	// A key or button goes down (Pressed, or Held when it already was) or up (Released).
	static void SetKeyDown(KeyCode key, bool down);
	static void SetMouseButtonDown(MouseButton button, bool down);
	static void SetMousePosition(float x, float y);
	// Adds to this frame's scroll.
	static void AddMouseScroll(float x, float y);
	// Ends the input frame: pressed keys and buttons become held, released ones idle, and the
	// scroll returns to zero.
	static void ClearReleasedKeys();
	// Forgets every key, button, position, scroll and the stand-in's cursor mode.
	static void ResetState();
};

} // namespace Vorna
