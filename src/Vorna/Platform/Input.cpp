#include "Vorna/Platform/Input.h"

#include "Vorna/Core/Application.h"
#include "Vorna/Core/Window.h"
#include "Vorna/ImGui/ImGuiInput.h"
#include "Vorna/Platform/GLFW/GLFWApi.h"

#include <cmath>

namespace Vorna {

namespace {

// Joystick ids polled; GLFW's last id (15) is left out.
constexpr int PolledControllerCount = 15;
constexpr unsigned char ButtonPress = 1;

std::map<KeyCode, KeyData> s_KeyData;
std::map<MouseButton, ButtonData> s_MouseData;
std::map<int, Controller> s_Controllers;
KeyMods s_Mods = 0;
float s_MouseScrollX = 0.0f;
float s_MouseScrollY = 0.0f;
Ref<Window> s_HostWindow;
// Stand-ins for a run without any window (a replay or a test).
glm::vec2 s_StandInMousePosition{ 0.0f };
CursorMode s_StandInCursorMode = CursorMode::Normal;

template<typename Map, typename Key>
KeyState StateOf(const Map& map, Key key)
{
	const auto it = map.find(key);
	return it == map.end() ? KeyState::None : it->second.State;
}

// Pressed in this frame, or pressed and released again before the frame's queries: the press
// must not be lost to a fast tap.
template<typename Data>
bool WentDownThisFrame(const Data& data)
{
	return data.State == KeyState::Pressed || (data.State == KeyState::Released && data.OldState == KeyState::Pressed);
}

template<typename Map, typename Key>
bool PressedThisFrame(const Map& map, Key key)
{
	const auto it = map.find(key);
	return it != map.end() && WentDownThisFrame(it->second);
}

bool IsDownState(KeyState state)
{
	return state == KeyState::Pressed || state == KeyState::Held;
}

const ControllerButtonData* FindControllerButton(int id, int button)
{
	const auto controller = s_Controllers.find(id);
	if (controller == s_Controllers.end())
		return nullptr;
	const auto it = controller->second.ButtonStates.find(button);
	return it == controller->second.ButtonStates.end() ? nullptr : &it->second;
}

void PollController(GLFWApi& api, int id)
{
	Controller& controller = s_Controllers[id];
	controller.ID = id;
	controller.Name = api.GetJoystickName(id);

	const std::span<const unsigned char> buttons = api.GetJoystickButtons(id);
	for (size_t i = 0; i < buttons.size(); ++i)
	{
		const int index = int(i);
		const bool down = buttons[i] == ButtonPress;
		bool& wasDown = controller.ButtonDown[index];
		ControllerButtonData& data = controller.ButtonStates[index];
		data.Button = index;
		if (down && !wasDown)
			data.State = KeyState::Pressed;
		else if (!down && wasDown)
			data.State = KeyState::Released;
		wasDown = down;
	}

	const std::span<const float> axes = api.GetJoystickAxes(id);
	for (size_t j = 0; j < axes.size(); ++j)
	{
		const float deadZone = controller.DeadZones[int(j)];
		controller.AxisStates[int(j)] = std::abs(axes[j]) > deadZone ? axes[j] : 0.0f;
	}

	const std::span<const unsigned char> hats = api.GetJoystickHats(id);
	for (size_t k = 0; k < hats.size(); ++k)
		controller.HatStates[int(k)] = hats[k];
}

} // namespace

bool Input::IsKeyPressed(KeyCode key)
{
	return PressedThisFrame(s_KeyData, key);
}

bool Input::IsKeyHeld(KeyCode key)
{
	return StateOf(s_KeyData, key) == KeyState::Held;
}

bool Input::IsKeyDown(KeyCode key)
{
	return IsDownState(StateOf(s_KeyData, key));
}

bool Input::IsKeyReleased(KeyCode key)
{
	return StateOf(s_KeyData, key) == KeyState::Released;
}

bool Input::IsKeyToggledOn(KeyCode key)
{
	if (key == KeyCode::CapsLock)
		return (s_Mods & KeyModCapsLock) != 0;
	if (key == KeyCode::NumLock)
		return (s_Mods & KeyModNumLock) != 0;
	return false;
}

KeyState Input::GetKeyState(KeyCode key)
{
	return StateOf(s_KeyData, key);
}

bool Input::IsMouseButtonPressed(MouseButton button)
{
	return PressedThisFrame(s_MouseData, button);
}

bool Input::IsMouseButtonHeld(MouseButton button)
{
	return StateOf(s_MouseData, button) == KeyState::Held;
}

bool Input::IsMouseButtonDown(MouseButton button)
{
	return IsDownState(StateOf(s_MouseData, button));
}

bool Input::IsMouseButtonReleased(MouseButton button)
{
	return StateOf(s_MouseData, button) == KeyState::Released;
}

KeyState Input::GetMouseButtonState(MouseButton button)
{
	return StateOf(s_MouseData, button);
}

bool Input::AnyMouseButtonDown()
{
	for (const auto& [button, data] : s_MouseData)
	{
		if (IsDownState(data.State))
			return true;
	}
	return false;
}

Window* Input::HostWindow()
{
	if (s_HostWindow)
		return s_HostWindow.Raw();
	if (Application* application = Application::TryGet())
		return application->GetWindow().Raw();
	return nullptr;
}

void Input::SetHostWindow(const Ref<Window>& window)
{
	s_HostWindow = window;
}

Ref<Window> Input::GetHostWindow()
{
	return s_HostWindow;
}

glm::vec2 Input::GetMousePosition()
{
	if (Window* window = HostWindow())
		return window->GetLogicalCursorPos();
	return s_StandInMousePosition;
}

float Input::GetMouseX()
{
	return GetMousePosition().x;
}

float Input::GetMouseY()
{
	return GetMousePosition().y;
}

float Input::GetMouseScrollX()
{
	return s_MouseScrollX;
}

float Input::GetMouseScrollY()
{
	return s_MouseScrollY;
}

CursorMode Input::GetCursorMode()
{
	if (Window* window = HostWindow())
		return window->GetCursorMode();
	return s_StandInCursorMode;
}

void Input::SetCursorMode(CursorMode mode)
{
	s_StandInCursorMode = mode;
	if (Window* window = HostWindow())
		window->SetCursorMode(mode);
	const Application* application = Application::TryGet();
	if (application && application->GetImGuiLayer())
		ImGuiEx::SetInputEnabled(mode == CursorMode::Normal);
}

void Input::Update()
{
	GLFWApi& api = GLFWApi::Get();
	std::erase_if(s_Controllers, [&api](const auto& entry) { return !api.JoystickPresent(entry.first); });
	for (int id = 0; id < PolledControllerCount; ++id)
	{
		if (api.JoystickPresent(id))
			PollController(api, id);
	}
}

bool Input::IsControllerPresent(int id)
{
	return s_Controllers.contains(id);
}

std::vector<int> Input::GetConnectedControllerIDs()
{
	std::vector<int> ids;
	ids.reserve(s_Controllers.size());
	for (const auto& [id, controller] : s_Controllers)
		ids.push_back(id);
	return ids;
}

const Controller* Input::GetController(int id)
{
	const auto it = s_Controllers.find(id);
	return it == s_Controllers.end() ? nullptr : &it->second;
}

std::string_view Input::GetControllerName(int id)
{
	const Controller* controller = GetController(id);
	return controller ? std::string_view(controller->Name) : std::string_view();
}

bool Input::IsControllerButtonPressed(int id, int button)
{
	const ControllerButtonData* data = FindControllerButton(id, button);
	return data && data->State == KeyState::Pressed;
}

bool Input::IsControllerButtonHeld(int id, int button)
{
	const ControllerButtonData* data = FindControllerButton(id, button);
	return data && data->State == KeyState::Held;
}

bool Input::IsControllerButtonReleased(int id, int button)
{
	// An absent controller released nothing this frame.
	const ControllerButtonData* data = FindControllerButton(id, button);
	return data && data->State == KeyState::Released;
}

bool Input::IsControllerButtonDown(int id, int button)
{
	const Controller* controller = GetController(id);
	if (!controller)
		return false;
	const auto it = controller->ButtonDown.find(button);
	return it != controller->ButtonDown.end() && it->second;
}

float Input::GetControllerAxis(int id, int axis)
{
	const Controller* controller = GetController(id);
	if (!controller)
		return 0.0f;
	const auto it = controller->AxisStates.find(axis);
	return it == controller->AxisStates.end() ? 0.0f : it->second;
}

uint8_t Input::GetControllerHat(int id, int hat)
{
	const Controller* controller = GetController(id);
	if (!controller)
		return 0;
	const auto it = controller->HatStates.find(hat);
	return it == controller->HatStates.end() ? 0 : it->second;
}

float Input::GetControllerDeadzone(int id, int axis)
{
	const Controller* controller = GetController(id);
	if (!controller)
		return 0.0f;
	const auto it = controller->DeadZones.find(axis);
	return it == controller->DeadZones.end() ? 0.0f : it->second;
}

void Input::SetControllerDeadzone(int id, int axis, float value)
{
	const auto it = s_Controllers.find(id);
	if (it != s_Controllers.end())
		it->second.DeadZones[axis] = value;
}

void Input::UpdateKeyState(KeyCode key, KeyState state)
{
	KeyData& data = s_KeyData[key];
	data.Key = key;
	data.OldState = data.State;
	data.State = state;
}

void Input::UpdateButtonState(MouseButton button, KeyState state)
{
	ButtonData& data = s_MouseData[button];
	data.Button = button;
	data.OldState = data.State;
	data.State = state;
}

void Input::UpdateControllerButtonState(int id, int button, KeyState state)
{
	const auto controller = s_Controllers.find(id);
	if (controller == s_Controllers.end())
		return;
	const auto it = controller->second.ButtonStates.find(button);
	if (it == controller->second.ButtonStates.end())
		return;
	it->second.Button = button;
	it->second.OldState = it->second.State;
	it->second.State = state;
}

void Input::UpdateKeyMods(std::optional<KeyMods> mods)
{
	s_Mods = mods.value_or(0);
}

void Input::SetMouseScroll(float x, float y)
{
	s_MouseScrollX = x;
	s_MouseScrollY = y;
}

void Input::TransitionPressedKeys()
{
	for (auto& [key, data] : s_KeyData)
	{
		if (data.State == KeyState::Pressed)
			UpdateKeyState(key, KeyState::Held);
	}
}

void Input::TransitionPressedButtons()
{
	for (auto& [button, data] : s_MouseData)
	{
		if (data.State == KeyState::Pressed)
			UpdateButtonState(button, KeyState::Held);
	}
	for (auto& [id, controller] : s_Controllers)
	{
		for (auto& [button, data] : controller.ButtonStates)
		{
			if (data.State == KeyState::Pressed)
				UpdateControllerButtonState(id, button, KeyState::Held);
		}
	}
}

void Input::ClearReleasedKeys()
{
	s_MouseScrollX = 0.0f;
	s_MouseScrollY = 0.0f;
	for (auto& [key, data] : s_KeyData)
	{
		if (data.State == KeyState::Released)
			UpdateKeyState(key, KeyState::None);
	}
	for (auto& [button, data] : s_MouseData)
	{
		if (data.State == KeyState::Released)
			UpdateButtonState(button, KeyState::None);
	}
	for (auto& [id, controller] : s_Controllers)
	{
		for (auto& [button, data] : controller.ButtonStates)
		{
			if (data.State == KeyState::Released)
				UpdateControllerButtonState(id, button, KeyState::None);
		}
	}
}

void Input::SetKeyDown(KeyCode key, bool down)
{
	if (down)
		UpdateKeyState(key, IsKeyDown(key) ? KeyState::Held : KeyState::Pressed);
	else if (StateOf(s_KeyData, key) != KeyState::None)
		UpdateKeyState(key, KeyState::Released);
}

void Input::SetMouseButtonDown(MouseButton button, bool down)
{
	if (down)
		UpdateButtonState(button, IsMouseButtonDown(button) ? KeyState::Held : KeyState::Pressed);
	else if (StateOf(s_MouseData, button) != KeyState::None)
		UpdateButtonState(button, KeyState::Released);
}

void Input::SetMousePosition(float x, float y)
{
	s_StandInMousePosition = { x, y };
}

void Input::AddMouseScroll(float x, float y)
{
	s_MouseScrollX += x;
	s_MouseScrollY += y;
}

void Input::ResetState()
{
	s_KeyData.clear();
	s_MouseData.clear();
	s_Controllers.clear();
	s_Mods = 0;
	s_MouseScrollX = 0.0f;
	s_MouseScrollY = 0.0f;
	s_StandInMousePosition = glm::vec2(0.0f);
	s_StandInCursorMode = CursorMode::Normal;
}

} // namespace Vorna
