#include "Vorna/Script/ScriptGlue/ApplicationCalls.h"

#include "Vorna/Platform/Platform.h"
#include "Vorna/Script/ScriptGlue/StandIn.h"

namespace Vorna::InternalCalls {

void Application_Quit()
{
	ReportStandIn("Application_Quit");
}

void Application_RequestEnterPlayMode()
{
}

void Application_RequestExitPlayMode()
{
}

float Application_GetTime()
{
	return float(Platform::GetTime());
}

uint32_t Application_GetWidth()
{
	ReportStandIn("Application_GetWidth");
	return {};
}

uint32_t Application_GetHeight()
{
	ReportStandIn("Application_GetHeight");
	return {};
}

Tessel::String Application_GetSetting(Tessel::String, Tessel::String)
{
	ReportStandIn("Application_GetSetting");
	return {};
}

int32_t Application_GetSettingInt(Tessel::String, int32_t)
{
	ReportStandIn("Application_GetSettingInt");
	return {};
}

float Application_GetSettingFloat(Tessel::String, float)
{
	ReportStandIn("Application_GetSettingFloat");
	return {};
}

void Application_SetSettingFloat(Tessel::String, float)
{
	ReportStandIn("Application_SetSettingFloat");
}

Tessel::String Application_GetDataDirectoryPath()
{
	ReportStandIn("Application_GetDataDirectoryPath");
	return {};
}

} // namespace Vorna::InternalCalls
