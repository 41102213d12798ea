#pragma once

#include "Vorna/Script/ScriptGlue/InteropTypes.h"

// The Input internal calls of managed scripts: the per-frame key, mouse-button and controller
// states of the input layer, the cursor and its mode. Keys and mouse buttons cross as their codes,
// controllers as joystick slots (0 to 14). Main thread.
namespace Vorna::InternalCalls {

bool Input_IsKeyPressed(int32_t key);
bool Input_IsKeyHeld(int32_t key);
bool Input_IsKeyDown(int32_t key);
bool Input_IsKeyReleased(int32_t key);
bool Input_IsKeyToggledOn(int32_t key);
// The mouse-button calls answer false while the cursor is over an editor window other than the
// scene view ("Viewport"), so clicks on panels do not reach scripts.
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
// Controller buttons, axes and hats answer false or 0 for an empty slot or one the controller has
// not reported.
bool Input_IsControllerButtonPressed(int32_t controllerID, int32_t button);
bool Input_IsControllerButtonHeld(int32_t controllerID, int32_t button);
bool Input_IsControllerButtonDown(int32_t controllerID, int32_t button);
bool Input_IsControllerButtonReleased(int32_t controllerID, int32_t button);
float Input_GetControllerAxis(int32_t controllerID, int32_t axis);
int32_t Input_GetControllerHat(int32_t controllerID, int32_t hat);
float Input_GetControllerDeadzone(int32_t controllerID, int32_t axis);
void Input_SetControllerDeadzone(int32_t controllerID, int32_t axis, float deadzone);

} // namespace Vorna::InternalCalls
