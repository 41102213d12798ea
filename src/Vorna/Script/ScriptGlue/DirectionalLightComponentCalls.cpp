#include "Vorna/Script/ScriptGlue/DirectionalLightComponentCalls.h"

#include "Vorna/Scene/EntityTemplates.h"
#include "Vorna/Scene/LightComponents.h"
#include "Vorna/Script/ScriptGlue/InternalCallsHelpers.h"

namespace Vorna::InternalCalls {

using InternalCallsHelpers::ReadField;
using InternalCallsHelpers::WriteField;

void DirectionalLightComponent_GetRadiance(uint64_t entityID, glm::vec3* outResult)
{
	*outResult = ReadField("DirectionalLightComponent_GetRadiance", entityID, &DirectionalLightComponent::Radiance);
}

void DirectionalLightComponent_SetRadiance(uint64_t entityID, const glm::vec3* value)
{
	WriteField("DirectionalLightComponent_SetRadiance", entityID, &DirectionalLightComponent::Radiance, *value);
}

float DirectionalLightComponent_GetIntensity(uint64_t entityID)
{
	return ReadField("DirectionalLightComponent_GetIntensity", entityID, &DirectionalLightComponent::Intensity);
}

void DirectionalLightComponent_SetIntensity(uint64_t entityID, float value)
{
	WriteField("DirectionalLightComponent_SetIntensity", entityID, &DirectionalLightComponent::Intensity, value);
}

bool DirectionalLightComponent_GetCastShadows(uint64_t entityID)
{
	return ReadField("DirectionalLightComponent_GetCastShadows", entityID, &DirectionalLightComponent::CastShadows);
}

void DirectionalLightComponent_SetCastShadows(uint64_t entityID, uint32_t value)
{
	WriteField("DirectionalLightComponent_SetCastShadows", entityID, &DirectionalLightComponent::CastShadows, value != 0);
}

bool DirectionalLightComponent_GetSoftShadows(uint64_t entityID)
{
	return ReadField("DirectionalLightComponent_GetSoftShadows", entityID, &DirectionalLightComponent::SoftShadows);
}

void DirectionalLightComponent_SetSoftShadows(uint64_t entityID, uint32_t value)
{
	WriteField("DirectionalLightComponent_SetSoftShadows", entityID, &DirectionalLightComponent::SoftShadows, value != 0);
}

float DirectionalLightComponent_GetLightSize(uint64_t entityID)
{
	return ReadField("DirectionalLightComponent_GetLightSize", entityID, &DirectionalLightComponent::LightSize);
}

void DirectionalLightComponent_SetLightSize(uint64_t entityID, float value)
{
	WriteField("DirectionalLightComponent_SetLightSize", entityID, &DirectionalLightComponent::LightSize, value);
}

} // namespace Vorna::InternalCalls
