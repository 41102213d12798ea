#pragma once

#include "Vorna/Core/KeyCodes.h"
#include "Vorna/Core/Ref.h"

#include <glm/vec2.hpp>

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Vorna {

class Window;
enum class CursorMode : uint8_t;

struct KeyData
{
	KeyCode Key{};
	KeyState State = KeyState::None;
	KeyState OldState = KeyState::None;
};

struct ButtonData
{
	MouseButton Button{};
	KeyState State = KeyState::None;
	KeyState OldState = KeyState::None;
};

struct ControllerButtonData
{
	int32_t Button = 0;
	KeyState State = KeyState::None;
	KeyState OldState = KeyState::None;
};

// One connected controller by its joystick id; buttons, axes and hats by their raw indices.
struct Controller
{
	int32_t ID = 0;
	std::string Name;
	std::map<int, bool> ButtonDown;                    // raw down flag of the last poll
	std::map<int, ControllerButtonData> ButtonStates;
	std::map<int, float> AxisStates;                   // -1 to 1, 0 inside the dead zone
	std::map<int, float> DeadZones;                    // |value| at or below which an axis reads 0
	std::map<int, uint8_t> HatStates;                  // bits: 1 up, 2 right, 4 down, 8 left
};

// Polled keyboard, mouse and controller state of the current input frame. The window's callbacks
// write keys, buttons, mods and scroll; ProcessEvents turns last frame's presses into holds; the
// frame submission ends with ClearReleasedKeys; Update polls the controllers. Main thread.
class Input
{
public:
	// --- Keys and mouse buttons (unknown keys and buttons answer false) ---

	// True in the frame the key went down, including a key pressed and released within one poll.
	static bool IsKeyPressed(KeyCode key);
	static bool IsKeyHeld(KeyCode key);
	// Pressed or held.
	static bool IsKeyDown(KeyCode key);
	// True in the frame the key went up.
	static bool IsKeyReleased(KeyCode key);
	// Caps lock and num lock from the latest key event's mods; false for every other key.
	static bool IsKeyToggledOn(KeyCode key);
	static KeyState GetKeyState(KeyCode key);
	static bool IsMouseButtonPressed(MouseButton button);
	static bool IsMouseButtonHeld(MouseButton button);
	static bool IsMouseButtonDown(MouseButton button);
	static bool IsMouseButtonReleased(MouseButton button);
	static KeyState GetMouseButtonState(MouseButton button);
	// Some mouse button is pressed or held.
	static bool AnyMouseButtonDown();

	// --- Cursor, scroll and host window ---

	// The window cursor queries read: the one set, else the application's main window; null
	// without either.
	static Window* HostWindow();
	// An empty reference returns to the main window.
	static void SetHostWindow(const Ref<Window>& window);
	static Ref<Window> GetHostWindow();
	// Cursor position in logical units of the host window's content area (the position a replay
	// set when there is no window).
	static glm::vec2 GetMousePosition();
	static float GetMouseX();
	static float GetMouseY();
	// Scroll of the current frame; 0 when none.
	static float GetMouseScrollX();
	static float GetMouseScrollY();
	static CursorMode GetCursorMode();
	// Applies the mode to the host window; with the application's ImGui layer running, ImGui takes
	// mouse input exactly while the mode is Normal.
	static void SetCursorMode(CursorMode mode);

	// --- Controllers (joystick ids 0 to 14) ---

	// Polls the connected joysticks through the GLFW facade.
	static void Update();
	static bool IsControllerPresent(int id);
	// Ascending ids.
	static std::vector<int> GetConnectedControllerIDs();
	// Null when absent.
	static const Controller* GetController(int id);
	// Empty when absent.
	static std::string_view GetControllerName(int id);
	// False when the controller or button is absent.
	static bool IsControllerButtonPressed(int id, int button);
	static bool IsControllerButtonHeld(int id, int button);
	static bool IsControllerButtonReleased(int id, int button);
	// The raw down flag of the last poll.
	static bool IsControllerButtonDown(int id, int button);
	// 0 when the controller or axis is absent.
	static float GetControllerAxis(int id, int axis);
	static uint8_t GetControllerHat(int id, int hat);
	static float GetControllerDeadzone(int id, int axis);
	// Nothing for an absent controller.
	static void SetControllerDeadzone(int id, int axis, float value);

	// --- Feeding the state (the window's callbacks; replays and tests) ---

	static void UpdateKeyState(KeyCode key, KeyState state);
	static void UpdateButtonState(MouseButton button, KeyState state);
	// Nothing for an absent controller or button.
	static void UpdateControllerButtonState(int id, int button, KeyState state);
	// No value clears the mods.
	static void UpdateKeyMods(std::optional<KeyMods> mods);
	// The latest scroll callback of a frame wins.
	static void SetMouseScroll(float x, float y);
	// Start of a frame's event pump: what was pressed last frame is now held.
	static void TransitionPressedKeys();
	// The same for mouse and controller buttons.
	static void TransitionPressedButtons();
	// End of a frame: scroll back to 0, released keys and buttons idle.
	static void ClearReleasedKeys();

	// A key or button goes down (Pressed, or Held when it already was) or up (Released): the
	// window callbacks' effect, for replays and tests.
	static void SetKeyDown(KeyCode key, bool down);
	static void SetMouseButtonDown(MouseButton button, bool down);
	// The cursor position used when no window exists (a replay without an application).
	static void SetMousePosition(float x, float y);
	// Adds to this frame's scroll (a replay's wheel steps).
	static void AddMouseScroll(float x, float y);
	// Forgets every key, button, controller, scroll, mods, the stand-in position and cursor mode.
	static void ResetState();
};

} // namespace Vorna
