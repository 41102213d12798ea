#include "Vorna/Platform/Input.h"

#include "Vorna/Core/Application.h"
#include "Vorna/Core/Events/KeyEvent.h"
#include "Vorna/Core/Events/MouseEvent.h"
#include "Vorna/Core/Window.h"
#include "Vorna/ImGui/ImGuiInput.h"

#include <array>

namespace Vorna {

namespace {

struct InputState
{
	std::array<KeyState, KeyCodeCount> Keys{};
	std::array<KeyState, MouseButtonCount> Buttons{};
	glm::vec2 MousePosition{ 0.0f };
	glm::vec2 Scroll{ 0.0f };
	// The cursor mode when no window exists (a replay without an application).
	CursorMode Cursor = CursorMode::Normal;
};

InputState s_State;
Ref<Window> s_HostWindow;

Ref<Window> TargetWindow()
{
	if (s_HostWindow)
		return s_HostWindow;
	if (Application* application = Application::TryGet())
		return application->GetWindow();
	return nullptr;
}

KeyState NextState(KeyState current, bool down)
{
	if (down)
		return current == KeyState::Pressed || current == KeyState::Held ? KeyState::Held : KeyState::Pressed;
	return current == KeyState::None ? KeyState::None : KeyState::Released;
}

bool IsDownState(KeyState state)
{
	return state == KeyState::Pressed || state == KeyState::Held;
}

void EndFrame(KeyState& state)
{
	if (state == KeyState::Pressed)
		state = KeyState::Held;
	else if (state == KeyState::Released)
		state = KeyState::None;
}

} // namespace

void Input::SetHostWindow(const Ref<Window>& window)
{
	s_HostWindow = window;
}

Ref<Window> Input::GetHostWindow()
{
	return s_HostWindow;
}

KeyState Input::GetKeyState(KeyCode key)
{
	const auto index = uint16_t(key);
	return index < KeyCodeCount ? s_State.Keys[index] : KeyState::None;
}

bool Input::IsKeyPressed(KeyCode key)
{
	return GetKeyState(key) == KeyState::Pressed;
}

bool Input::IsKeyDown(KeyCode key)
{
	return IsDownState(GetKeyState(key));
}

bool Input::IsKeyReleased(KeyCode key)
{
	return GetKeyState(key) == KeyState::Released;
}

KeyState Input::GetMouseButtonState(MouseButton button)
{
	const auto index = uint16_t(button);
	return index < MouseButtonCount ? s_State.Buttons[index] : KeyState::None;
}

bool Input::IsMouseButtonDown(MouseButton button)
{
	return IsDownState(GetMouseButtonState(button));
}

float Input::GetMouseX()
{
	return s_State.MousePosition.x;
}

float Input::GetMouseY()
{
	return s_State.MousePosition.y;
}

glm::vec2 Input::GetMousePosition()
{
	return s_State.MousePosition;
}

float Input::GetMouseScrollX()
{
	return s_State.Scroll.x;
}

float Input::GetMouseScrollY()
{
	return s_State.Scroll.y;
}

CursorMode Input::GetCursorMode()
{
	if (const Ref<Window> window = TargetWindow())
		return window->GetCursorMode();
	return s_State.Cursor;
}

void Input::SetCursorMode(CursorMode mode)
{
	s_State.Cursor = mode;
	if (const Ref<Window> window = TargetWindow())
		window->SetCursorMode(mode);
	const Application* application = Application::TryGet();
	if (application && application->GetImGuiLayer())
		ImGuiEx::SetInputEnabled(mode == CursorMode::Normal);
}

void Input::OnEvent(const Event& event)
{
	switch (event.GetEventType())
	{
		case EventType::KeyPressed: SetKeyDown(static_cast<const KeyEvent&>(event).GetKeyCode(), true); break;
		case EventType::KeyReleased: SetKeyDown(static_cast<const KeyEvent&>(event).GetKeyCode(), false); break;
		case EventType::MouseButtonPressed: SetMouseButtonDown(static_cast<const MouseButtonEvent&>(event).GetMouseButton(), true); break;
		case EventType::MouseButtonReleased: SetMouseButtonDown(static_cast<const MouseButtonEvent&>(event).GetMouseButton(), false); break;
		case EventType::MouseMoved:
		{
			const auto& moved = static_cast<const MouseMovedEvent&>(event);
			SetMousePosition(moved.GetX(), moved.GetY());
			break;
		}
		case EventType::MouseScrolled:
		{
			const auto& scrolled = static_cast<const MouseScrolledEvent&>(event);
			AddMouseScroll(scrolled.GetXOffset(), scrolled.GetYOffset());
			break;
		}
		default: break;
	}
}

void Input::SetKeyDown(KeyCode key, bool down)
{
	const auto index = uint16_t(key);
	if (index < KeyCodeCount)
		s_State.Keys[index] = NextState(s_State.Keys[index], down);
}

void Input::SetMouseButtonDown(MouseButton button, bool down)
{
	const auto index = uint16_t(button);
	if (index < MouseButtonCount)
		s_State.Buttons[index] = NextState(s_State.Buttons[index], down);
}

void Input::SetMousePosition(float x, float y)
{
	s_State.MousePosition = { x, y };
}

void Input::AddMouseScroll(float x, float y)
{
	s_State.Scroll += glm::vec2(x, y);
}

void Input::ClearReleasedKeys()
{
	for (KeyState& state : s_State.Keys)
		EndFrame(state);
	for (KeyState& state : s_State.Buttons)
		EndFrame(state);
	s_State.Scroll = glm::vec2(0.0f);
}

void Input::ResetState()
{
	s_State = {};
}

} // namespace Vorna
