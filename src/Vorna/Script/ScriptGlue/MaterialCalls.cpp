#include "Vorna/Script/ScriptGlue/MaterialCalls.h"

#include "Vorna/Script/ScriptGlue/StandIn.h"

namespace Vorna::InternalCalls {

void Material_GetAlbedoColor(glm::vec3*)
{
	ReportStandIn("Material_GetAlbedoColor");
}

void Material_SetAlbedoColor(const glm::vec3*)
{
	ReportStandIn("Material_SetAlbedoColor");
}

float Material_GetMetalness()
{
	ReportStandIn("Material_GetMetalness");
	return {};
}

void Material_SetMetalness(float)
{
	ReportStandIn("Material_SetMetalness");
}

float Material_GetRoughness()
{
	ReportStandIn("Material_GetRoughness");
	return {};
}

void Material_SetRoughness(float)
{
	ReportStandIn("Material_SetRoughness");
}

void Material_GetEmission(glm::vec3*)
{
	ReportStandIn("Material_GetEmission");
}

void Material_SetEmission(const glm::vec3*)
{
	ReportStandIn("Material_SetEmission");
}

void Material_SetFloat(float)
{
	ReportStandIn("Material_SetFloat");
}

void Material_SetVector3(const glm::vec3*)
{
	ReportStandIn("Material_SetVector3");
}

void Material_SetVector4(float)
{
	ReportStandIn("Material_SetVector4");
}

void Material_SetTexture(float)
{
	ReportStandIn("Material_SetTexture");
}

} // namespace Vorna::InternalCalls
