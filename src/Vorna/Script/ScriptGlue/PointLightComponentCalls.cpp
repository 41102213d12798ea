#include "Vorna/Script/ScriptGlue/PointLightComponentCalls.h"

#include "Vorna/Scene/EntityTemplates.h"
#include "Vorna/Scene/LightComponents.h"
#include "Vorna/Script/ScriptGlue/InternalCallsHelpers.h"

namespace Vorna::InternalCalls {

using InternalCallsHelpers::ReadField;
using InternalCallsHelpers::WriteField;

void PointLightComponent_GetRadiance(uint64_t entityID, glm::vec3* outResult)
{
	*outResult = ReadField("PointLightComponent_GetRadiance", entityID, &PointLightComponent::Radiance);
}

void PointLightComponent_SetRadiance(uint64_t entityID, const glm::vec3* value)
{
	WriteField("PointLightComponent_SetRadiance", entityID, &PointLightComponent::Radiance, *value);
}

float PointLightComponent_GetIntensity(uint64_t entityID)
{
	return ReadField("PointLightComponent_GetIntensity", entityID, &PointLightComponent::Intensity);
}

void PointLightComponent_SetIntensity(uint64_t entityID, float value)
{
	WriteField("PointLightComponent_SetIntensity", entityID, &PointLightComponent::Intensity, value);
}

float PointLightComponent_GetRadius(uint64_t entityID)
{
	return ReadField("PointLightComponent_GetRadius", entityID, &PointLightComponent::Radius);
}

void PointLightComponent_SetRadius(uint64_t entityID, float value)
{
	WriteField("PointLightComponent_SetRadius", entityID, &PointLightComponent::Radius, value);
}

float PointLightComponent_GetFalloff(uint64_t entityID)
{
	return ReadField("PointLightComponent_GetFalloff", entityID, &PointLightComponent::Falloff);
}

void PointLightComponent_SetFalloff(uint64_t entityID, float value)
{
	WriteField("PointLightComponent_SetFalloff", entityID, &PointLightComponent::Falloff, value);
}

} // namespace Vorna::InternalCalls
