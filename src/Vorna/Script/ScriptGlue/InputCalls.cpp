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

uint32_t Input_IsMouseButtonPressed()
{
	ReportStandIn("Input_IsMouseButtonPressed");
	return {};
}

uint32_t Input_IsMouseButtonHeld()
{
	ReportStandIn("Input_IsMouseButtonHeld");
	return {};
}

uint32_t Input_IsMouseButtonDown()
{
	ReportStandIn("Input_IsMouseButtonDown");
	return {};
}

uint32_t Input_IsMouseButtonReleased()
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

uint32_t Input_IsControllerPresent()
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

void Input_GetControllerAxis(glm::vec3*)
{
	ReportStandIn("Input_GetControllerAxis");
}

int32_t Input_GetControllerHat()
{
	ReportStandIn("Input_GetControllerHat");
	return {};
}

float Input_GetControllerDeadzone()
{
	ReportStandIn("Input_GetControllerDeadzone");
	return {};
}

void Input_SetControllerDeadzone(float)
{
	ReportStandIn("Input_SetControllerDeadzone");
}

} // namespace Vorna::InternalCalls
