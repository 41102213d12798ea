#pragma once

#include "Vorna/Script/ScriptGlue/InteropTypes.h"

// The Application internal calls of managed scripts. Main thread. Calls that need the running
// application are stand-ins until it offers them: each answers its default and reports once.
namespace Vorna::InternalCalls {

void Application_Quit();
// Play mode is entered and left by the editor, never by a script: both do nothing.
void Application_RequestEnterPlayMode();
void Application_RequestExitPlayMode();
// Seconds since the platform clock started.
float Application_GetTime();
uint32_t Application_GetWidth();
uint32_t Application_GetHeight();
Tessel::String Application_GetSetting(Tessel::String name, Tessel::String defaultValue);
int32_t Application_GetSettingInt(Tessel::String name, int32_t defaultValue);
float Application_GetSettingFloat(Tessel::String name, float defaultValue);
void Application_SetSettingFloat(Tessel::String name, float value);
Tessel::String Application_GetDataDirectoryPath();

} // namespace Vorna::InternalCalls
