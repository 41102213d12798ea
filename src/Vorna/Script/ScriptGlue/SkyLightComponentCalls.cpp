#include "Vorna/Script/ScriptGlue/SkyLightComponentCalls.h"

#include "Vorna/Script/ScriptGlue/StandIn.h"

namespace Vorna::InternalCalls {

int32_t SkyLightComponent_GetIntensity(uint64_t)
{
	ReportStandIn("SkyLightComponent_GetIntensity");
	return {};
}

void SkyLightComponent_SetIntensity(uint64_t, int32_t)
{
	ReportStandIn("SkyLightComponent_SetIntensity");
}

float SkyLightComponent_GetTurbidity(uint64_t)
{
	ReportStandIn("SkyLightComponent_GetTurbidity");
	return {};
}

void SkyLightComponent_SetTurbidity(uint64_t, float)
{
	ReportStandIn("SkyLightComponent_SetTurbidity");
}

float SkyLightComponent_GetAzimuth(uint64_t)
{
	ReportStandIn("SkyLightComponent_GetAzimuth");
	return {};
}

void SkyLightComponent_SetAzimuth(uint64_t, float)
{
	ReportStandIn("SkyLightComponent_SetAzimuth");
}

float SkyLightComponent_GetInclination(uint64_t)
{
	ReportStandIn("SkyLightComponent_GetInclination");
	return {};
}

void SkyLightComponent_SetInclination(uint64_t, float)
{
	ReportStandIn("SkyLightComponent_SetInclination");
}

} // namespace Vorna::InternalCalls
