#pragma once

// The internal calls of the Application family that stand on the engine core alone. Managed
// scripts call them on the main thread during script updates.
namespace Vorna::InternalCalls {

// Play mode is entered and left by the editor, never by a script: both do nothing.
void Application_RequestEnterPlayMode();
void Application_RequestExitPlayMode();
// Seconds since the platform clock started.
float Application_GetTime();

} // namespace Vorna::InternalCalls
