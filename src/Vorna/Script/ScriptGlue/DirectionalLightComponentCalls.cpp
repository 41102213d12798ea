#include "Vorna/Script/ScriptGlue/DirectionalLightComponentCalls.h"

#include "Vorna/Script/ScriptGlue/StandIn.h"

namespace Vorna::InternalCalls {

void DirectionalLightComponent_GetRadiance(uint64_t, glm::vec3*)
{
	ReportStandIn("DirectionalLightComponent_GetRadiance");
}

void DirectionalLightComponent_SetRadiance(uint64_t, const glm::vec3*)
{
	ReportStandIn("DirectionalLightComponent_SetRadiance");
}

int32_t DirectionalLightComponent_GetIntensity(uint64_t)
{
	ReportStandIn("DirectionalLightComponent_GetIntensity");
	return {};
}

void DirectionalLightComponent_SetIntensity(uint64_t, int32_t)
{
	ReportStandIn("DirectionalLightComponent_SetIntensity");
}

uint32_t DirectionalLightComponent_GetCastShadows(uint64_t)
{
	ReportStandIn("DirectionalLightComponent_GetCastShadows");
	return {};
}

void DirectionalLightComponent_SetCastShadows(uint64_t, uint32_t)
{
	ReportStandIn("DirectionalLightComponent_SetCastShadows");
}

uint32_t DirectionalLightComponent_GetSoftShadows(uint64_t)
{
	ReportStandIn("DirectionalLightComponent_GetSoftShadows");
	return {};
}

void DirectionalLightComponent_SetSoftShadows(uint64_t, uint32_t)
{
	ReportStandIn("DirectionalLightComponent_SetSoftShadows");
}

int32_t DirectionalLightComponent_GetLightSize(uint64_t)
{
	ReportStandIn("DirectionalLightComponent_GetLightSize");
	return {};
}

void DirectionalLightComponent_SetLightSize(uint64_t, int32_t)
{
	ReportStandIn("DirectionalLightComponent_SetLightSize");
}

} // namespace Vorna::InternalCalls
