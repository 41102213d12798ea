#pragma once

#include "Vorna/Script/ScriptGlue/InteropTypes.h"

// The Input internal calls of managed scripts. Main thread unless a call says otherwise.
// These bodies are stand-ins until the family is built: each answers the default a missing
// object gives and reports once that the call is not available yet.
namespace Vorna::InternalCalls {

uint32_t Input_IsKeyPressed();
uint32_t Input_IsKeyHeld();
uint32_t Input_IsKeyDown();
uint32_t Input_IsKeyReleased();
uint32_t Input_IsKeyToggledOn();
bool Input_IsMouseButtonPressed(int32_t button);
bool Input_IsMouseButtonHeld(int32_t button);
bool Input_IsMouseButtonDown(int32_t button);
bool Input_IsMouseButtonReleased(int32_t button);
void Input_GetMousePosition(glm::vec2* outPosition);
void Input_SetCursorMode(int32_t mode);
int32_t Input_GetCursorMode();
bool Input_IsControllerPresent(int32_t controllerID);
Tessel::Array<int32_t> Input_GetConnectedControllerIDs();
Tessel::String Input_GetControllerName(int32_t controllerID);
uint32_t Input_IsControllerButtonPressed();
uint32_t Input_IsControllerButtonHeld();
uint32_t Input_IsControllerButtonDown();
uint32_t Input_IsControllerButtonReleased();
float Input_GetControllerAxis(int32_t controllerID, int32_t axis);
uint8_t Input_GetControllerHat(int32_t controllerID, int32_t hat);
float Input_GetControllerDeadzone(int32_t controllerID, int32_t axis);
void Input_SetControllerDeadzone(int32_t controllerID, int32_t axis, float deadzone);

} // namespace Vorna::InternalCalls
