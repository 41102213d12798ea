#include "Vorna/Script/ScriptGlue/MaterialCalls.h"

#include "Vorna/Script/ScriptGlue/StandIn.h"

namespace Vorna::InternalCalls {

void Material_GetAlbedoColor(uint64_t, uint64_t, uint64_t, glm::vec3*)
{
	ReportStandIn("Material_GetAlbedoColor");
}

void Material_SetAlbedoColor(uint64_t, uint64_t, uint64_t, const glm::vec3*)
{
	ReportStandIn("Material_SetAlbedoColor");
}

float Material_GetMetalness(uint64_t, uint64_t, uint64_t)
{
	ReportStandIn("Material_GetMetalness");
	return {};
}

void Material_SetMetalness(uint64_t, uint64_t, uint64_t, float)
{
	ReportStandIn("Material_SetMetalness");
}

float Material_GetRoughness(uint64_t, uint64_t, uint64_t)
{
	ReportStandIn("Material_GetRoughness");
	return {};
}

void Material_SetRoughness(uint64_t, uint64_t, uint64_t, float)
{
	ReportStandIn("Material_SetRoughness");
}

float Material_GetEmission(uint64_t, uint64_t, uint64_t)
{
	ReportStandIn("Material_GetEmission");
	return {};
}

void Material_SetEmission(uint64_t, uint64_t, uint64_t, float)
{
	ReportStandIn("Material_SetEmission");
}

void Material_SetFloat(uint64_t, uint64_t, uint64_t, Tessel::String, float)
{
	ReportStandIn("Material_SetFloat");
}

void Material_SetVector3(uint64_t, uint64_t, uint64_t, Tessel::String, const glm::vec3*)
{
	ReportStandIn("Material_SetVector3");
}

void Material_SetVector4(uint64_t, uint64_t, uint64_t, Tessel::String, const glm::vec4*)
{
	ReportStandIn("Material_SetVector4");
}

void Material_SetTexture(uint64_t, uint64_t, uint64_t, Tessel::String, uint64_t)
{
	ReportStandIn("Material_SetTexture");
}

} // namespace Vorna::InternalCalls
