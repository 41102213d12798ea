#include "Vorna/Script/ScriptGlue/InputCalls.h"

#include "Vorna/Script/ScriptGlue/StandIn.h"

namespace Vorna::InternalCalls {

uint32_t Input_IsKeyPressed()
{
	ReportStandIn("Input_IsKeyPressed");
	return {};
}

uint32_t Input_IsKeyHeld()
{
	ReportStandIn("Input_IsKeyHeld");
	return {};
}

uint32_t Input_IsKeyDown()
{
	ReportStandIn("Input_IsKeyDown");
	return {};
}

uint32_t Input_IsKeyReleased()
{
	ReportStandIn("Input_IsKeyReleased");
	return {};
}

uint32_t Input_IsKeyToggledOn()
{
	ReportStandIn("Input_IsKeyToggledOn");
	return {};
}

bool Input_IsMouseButtonPressed(int32_t)
{
	ReportStandIn("Input_IsMouseButtonPressed");
	return {};
}

bool Input_IsMouseButtonHeld(int32_t)
{
	ReportStandIn("Input_IsMouseButtonHeld");
	return {};
}

bool Input_IsMouseButtonDown(int32_t)
{
	ReportStandIn("Input_IsMouseButtonDown");
	return {};
}

bool Input_IsMouseButtonReleased(int32_t)
{
	ReportStandIn("Input_IsMouseButtonReleased");
	return {};
}

void Input_GetMousePosition(glm::vec2*)
{
	ReportStandIn("Input_GetMousePosition");
}

void Input_SetCursorMode(int32_t)
{
	ReportStandIn("Input_SetCursorMode");
}

int32_t Input_GetCursorMode()
{
	ReportStandIn("Input_GetCursorMode");
	return {};
}

bool Input_IsControllerPresent(int32_t)
{
	ReportStandIn("Input_IsControllerPresent");
	return {};
}

Tessel::Array<int32_t> Input_GetConnectedControllerIDs()
{
	ReportStandIn("Input_GetConnectedControllerIDs");
	return {};
}

Tessel::String Input_GetControllerName(int32_t)
{
	ReportStandIn("Input_GetControllerName");
	return {};
}

uint32_t Input_IsControllerButtonPressed()
{
	ReportStandIn("Input_IsControllerButtonPressed");
	return {};
}

uint32_t Input_IsControllerButtonHeld()
{
	ReportStandIn("Input_IsControllerButtonHeld");
	return {};
}

uint32_t Input_IsControllerButtonDown()
{
	ReportStandIn("Input_IsControllerButtonDown");
	return {};
}

uint32_t Input_IsControllerButtonReleased()
{
	ReportStandIn("Input_IsControllerButtonReleased");
	return {};
}

float Input_GetControllerAxis(int32_t, int32_t)
{
	ReportStandIn("Input_GetControllerAxis");
	return {};
}

uint8_t Input_GetControllerHat(int32_t, int32_t)
{
	ReportStandIn("Input_GetControllerHat");
	return {};
}

float Input_GetControllerDeadzone(int32_t, int32_t)
{
	ReportStandIn("Input_GetControllerDeadzone");
	return {};
}

void Input_SetControllerDeadzone(int32_t, int32_t, float)
{
	ReportStandIn("Input_SetControllerDeadzone");
}

} // namespace Vorna::InternalCalls
