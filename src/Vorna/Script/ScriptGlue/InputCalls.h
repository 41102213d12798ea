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
uint32_t Input_IsMouseButtonPressed();
uint32_t Input_IsMouseButtonHeld();
uint32_t Input_IsMouseButtonDown();
uint32_t Input_IsMouseButtonReleased();
void Input_GetMousePosition(glm::vec2* outPosition);
void Input_SetCursorMode(int32_t mode);
int32_t Input_GetCursorMode();
uint32_t Input_IsControllerPresent();
Tessel::Array<int32_t> Input_GetConnectedControllerIDs();
Tessel::String Input_GetControllerName(int32_t controllerID);
uint32_t Input_IsControllerButtonPressed();
uint32_t Input_IsControllerButtonHeld();
uint32_t Input_IsControllerButtonDown();
uint32_t Input_IsControllerButtonReleased();
void Input_GetControllerAxis(glm::vec3* outResult);
int32_t Input_GetControllerHat();
float Input_GetControllerDeadzone();
void Input_SetControllerDeadzone(float value);

} // namespace Vorna::InternalCalls
