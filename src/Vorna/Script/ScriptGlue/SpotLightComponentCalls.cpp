#include "Vorna/Script/ScriptGlue/SpotLightComponentCalls.h"

#include "Vorna/Script/ScriptGlue/StandIn.h"

namespace Vorna::InternalCalls {

void SpotLightComponent_GetRadiance(uint64_t, glm::vec3*)
{
	ReportStandIn("SpotLightComponent_GetRadiance");
}

void SpotLightComponent_SetRadiance(uint64_t, const glm::vec3*)
{
	ReportStandIn("SpotLightComponent_SetRadiance");
}

int32_t SpotLightComponent_GetIntensity(uint64_t)
{
	ReportStandIn("SpotLightComponent_GetIntensity");
	return {};
}

void SpotLightComponent_SetIntensity(uint64_t, int32_t)
{
	ReportStandIn("SpotLightComponent_SetIntensity");
}

float SpotLightComponent_GetRange(uint64_t)
{
	ReportStandIn("SpotLightComponent_GetRange");
	return {};
}

void SpotLightComponent_SetRange(uint64_t, float)
{
	ReportStandIn("SpotLightComponent_SetRange");
}

float SpotLightComponent_GetAngle(uint64_t)
{
	ReportStandIn("SpotLightComponent_GetAngle");
	return {};
}

void SpotLightComponent_SetAngle(uint64_t, float)
{
	ReportStandIn("SpotLightComponent_SetAngle");
}

float SpotLightComponent_GetFalloff(uint64_t)
{
	ReportStandIn("SpotLightComponent_GetFalloff");
	return {};
}

void SpotLightComponent_SetFalloff(uint64_t, float)
{
	ReportStandIn("SpotLightComponent_SetFalloff");
}

float SpotLightComponent_GetAngleAttenuation(uint64_t)
{
	ReportStandIn("SpotLightComponent_GetAngleAttenuation");
	return {};
}

void SpotLightComponent_SetAngleAttenuation(uint64_t, float)
{
	ReportStandIn("SpotLightComponent_SetAngleAttenuation");
}

uint32_t SpotLightComponent_GetCastsShadows(uint64_t)
{
	ReportStandIn("SpotLightComponent_GetCastsShadows");
	return {};
}

void SpotLightComponent_SetCastsShadows(uint64_t, uint32_t)
{
	ReportStandIn("SpotLightComponent_SetCastsShadows");
}

uint32_t SpotLightComponent_GetSoftShadows(uint64_t)
{
	ReportStandIn("SpotLightComponent_GetSoftShadows");
	return {};
}

void SpotLightComponent_SetSoftShadows(uint64_t, uint32_t)
{
	ReportStandIn("SpotLightComponent_SetSoftShadows");
}

} // namespace Vorna::InternalCalls
