#include "Vorna/Script/ScriptGlue/PointLightComponentCalls.h"

#include "Vorna/Script/ScriptGlue/StandIn.h"

namespace Vorna::InternalCalls {

void PointLightComponent_GetRadiance(uint64_t, glm::vec3*)
{
	ReportStandIn("PointLightComponent_GetRadiance");
}

void PointLightComponent_SetRadiance(uint64_t, const glm::vec3*)
{
	ReportStandIn("PointLightComponent_SetRadiance");
}

int32_t PointLightComponent_GetIntensity(uint64_t)
{
	ReportStandIn("PointLightComponent_GetIntensity");
	return {};
}

void PointLightComponent_SetIntensity(uint64_t, int32_t)
{
	ReportStandIn("PointLightComponent_SetIntensity");
}

float PointLightComponent_GetRadius(uint64_t)
{
	ReportStandIn("PointLightComponent_GetRadius");
	return {};
}

void PointLightComponent_SetRadius(uint64_t, float)
{
	ReportStandIn("PointLightComponent_SetRadius");
}

float PointLightComponent_GetFalloff(uint64_t)
{
	ReportStandIn("PointLightComponent_GetFalloff");
	return {};
}

void PointLightComponent_SetFalloff(uint64_t, float)
{
	ReportStandIn("PointLightComponent_SetFalloff");
}

} // namespace Vorna::InternalCalls
