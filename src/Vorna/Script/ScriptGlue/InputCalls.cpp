#include "Vorna/Script/ScriptGlue/InputCalls.h"

#include "Vorna/Core/Application.h"
#include "Vorna/Core/Window.h"
#include "Vorna/Platform/Input.h"
#include "Vorna/Script/ScriptGlue/InternalCallsHelpers.h"

#include "Tessel/Memory.h"

#include <imgui.h>
#include <imgui_internal.h>

#include <glm/vec2.hpp>

#include <cstring>
#include <string>
#include <vector>

namespace Vorna::InternalCalls {

namespace {

// The editor's scene view; scripts see the mouse only over it, or over no window at all.
constexpr const char* ViewportWindowName = "Viewport";

KeyCode ToKey(int32_t key)
{
	return static_cast<KeyCode>(key);
}

MouseButton ToButton(int32_t button)
{
	return static_cast<MouseButton>(button);
}

// Without ImGui (an application without its ImGui layer, a headless run) nothing can cover the
// scene view. A panel, popup or child window hovering over the viewport is not the viewport itself.
bool IsMouseOverSceneView()
{
	if (const Application* application = Application::TryGet(); application && !application->GetImGuiLayer())
		return true;
	const ImGuiContext* context = ImGui::GetCurrentContext();
	if (!context || !context->HoveredWindow)
		return true;
	const ImGuiWindow* viewport = ImGui::FindWindowByName(ViewportWindowName);
	return !viewport || context->HoveredWindow->ID == viewport->ID;
}

} // namespace

bool Input_IsKeyPressed(int32_t key)
{
	return Input::IsKeyPressed(ToKey(key));
}

bool Input_IsKeyHeld(int32_t key)
{
	return Input::IsKeyHeld(ToKey(key));
}

bool Input_IsKeyDown(int32_t key)
{
	return Input::IsKeyDown(ToKey(key));
}

bool Input_IsKeyReleased(int32_t key)
{
	return Input::IsKeyReleased(ToKey(key));
}

bool Input_IsKeyToggledOn(int32_t key)
{
	return Input::IsKeyToggledOn(ToKey(key));
}

bool Input_IsMouseButtonPressed(int32_t button)
{
	return Input::IsMouseButtonPressed(ToButton(button)) && IsMouseOverSceneView();
}

bool Input_IsMouseButtonHeld(int32_t button)
{
	return Input::IsMouseButtonHeld(ToButton(button)) && IsMouseOverSceneView();
}

bool Input_IsMouseButtonDown(int32_t button)
{
	return Input::IsMouseButtonDown(ToButton(button)) && IsMouseOverSceneView();
}

bool Input_IsMouseButtonReleased(int32_t button)
{
	return Input::IsMouseButtonReleased(ToButton(button)) && IsMouseOverSceneView();
}

void Input_GetMousePosition(glm::vec2* outPosition)
{
	if (outPosition)
		*outPosition = Input::GetMousePosition();
}

void Input_SetCursorMode(int32_t mode)
{
	if (mode < int32_t(CursorMode::Normal) || mode > int32_t(CursorMode::Locked))
	{
		InternalCallsHelpers::ReportCallError("Input_SetCursorMode", 0, "cursor mode " + std::to_string(mode) + " is not 0, 1 or 2");
		return;
	}
	Input::SetCursorMode(static_cast<CursorMode>(mode));
}

int32_t Input_GetCursorMode()
{
	return static_cast<int32_t>(Input::GetCursorMode());
}

bool Input_IsControllerPresent(int32_t controllerID)
{
	return Input::IsControllerPresent(controllerID);
}

Tessel::Array<int32_t> Input_GetConnectedControllerIDs()
{
	Tessel::Array<int32_t> array;
	const std::vector<int> ids = Input::GetConnectedControllerIDs();
	if (ids.empty())
		return array;
	const size_t bytes = ids.size() * sizeof(int32_t);
	array.m_Elements = static_cast<int32_t*>(Tessel::Memory::AllocHGlobal(bytes));
	if (!array.m_Elements)
	{
		InternalCallsHelpers::ReportCallError("Input_GetConnectedControllerIDs", 0, "out of memory for " + std::to_string(bytes) + " bytes");
		return array;
	}
	std::memcpy(array.m_Elements, ids.data(), bytes);
	array.m_Length = int32_t(ids.size());
	return array;
}

Tessel::String Input_GetControllerName(int32_t controllerID)
{
	const std::string_view name = Input::GetControllerName(controllerID);
	return name.empty() ? Tessel::String() : Tessel::String::New(name);
}

bool Input_IsControllerButtonPressed(int32_t controllerID, int32_t button)
{
	return Input::IsControllerButtonPressed(controllerID, button);
}

bool Input_IsControllerButtonHeld(int32_t controllerID, int32_t button)
{
	return Input::IsControllerButtonHeld(controllerID, button);
}

bool Input_IsControllerButtonDown(int32_t controllerID, int32_t button)
{
	return Input::IsControllerButtonDown(controllerID, button);
}

bool Input_IsControllerButtonReleased(int32_t controllerID, int32_t button)
{
	// An empty slot released nothing: answering true would report a release every frame.
	return Input::IsControllerButtonReleased(controllerID, button);
}

float Input_GetControllerAxis(int32_t controllerID, int32_t axis)
{
	return Input::GetControllerAxis(controllerID, axis);
}

int32_t Input_GetControllerHat(int32_t controllerID, int32_t hat)
{
	return Input::GetControllerHat(controllerID, hat);
}

float Input_GetControllerDeadzone(int32_t controllerID, int32_t axis)
{
	// An axis the controller never reported and no script set has no dead zone: 0.
	return Input::GetControllerDeadzone(controllerID, axis);
}

void Input_SetControllerDeadzone(int32_t controllerID, int32_t axis, float deadzone)
{
	Input::SetControllerDeadzone(controllerID, axis, deadzone);
}

} // namespace Vorna::InternalCalls
