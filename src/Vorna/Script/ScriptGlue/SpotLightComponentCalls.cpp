#include "Vorna/Script/ScriptGlue/SpotLightComponentCalls.h"

#include "Vorna/Scene/EntityTemplates.h"
#include "Vorna/Scene/LightComponents.h"
#include "Vorna/Script/ScriptGlue/InternalCallsHelpers.h"

namespace Vorna::InternalCalls {

using InternalCallsHelpers::ReadField;
using InternalCallsHelpers::WriteField;

void SpotLightComponent_GetRadiance(uint64_t entityID, glm::vec3* outResult)
{
	*outResult = ReadField("SpotLightComponent_GetRadiance", entityID, &SpotLightComponent::Radiance);
}

void SpotLightComponent_SetRadiance(uint64_t entityID, const glm::vec3* value)
{
	WriteField("SpotLightComponent_SetRadiance", entityID, &SpotLightComponent::Radiance, *value);
}

float SpotLightComponent_GetIntensity(uint64_t entityID)
{
	return ReadField("SpotLightComponent_GetIntensity", entityID, &SpotLightComponent::Intensity);
}

void SpotLightComponent_SetIntensity(uint64_t entityID, float value)
{
	WriteField("SpotLightComponent_SetIntensity", entityID, &SpotLightComponent::Intensity, value);
}

float SpotLightComponent_GetRange(uint64_t entityID)
{
	return ReadField("SpotLightComponent_GetRange", entityID, &SpotLightComponent::Range);
}

void SpotLightComponent_SetRange(uint64_t entityID, float value)
{
	WriteField("SpotLightComponent_SetRange", entityID, &SpotLightComponent::Range, value);
}

float SpotLightComponent_GetAngle(uint64_t entityID)
{
	return ReadField("SpotLightComponent_GetAngle", entityID, &SpotLightComponent::Angle);
}

void SpotLightComponent_SetAngle(uint64_t entityID, float value)
{
	WriteField("SpotLightComponent_SetAngle", entityID, &SpotLightComponent::Angle, value);
}

float SpotLightComponent_GetFalloff(uint64_t entityID)
{
	return ReadField("SpotLightComponent_GetFalloff", entityID, &SpotLightComponent::Falloff);
}

void SpotLightComponent_SetFalloff(uint64_t entityID, float value)
{
	WriteField("SpotLightComponent_SetFalloff", entityID, &SpotLightComponent::Falloff, value);
}

float SpotLightComponent_GetAngleAttenuation(uint64_t entityID)
{
	return ReadField("SpotLightComponent_GetAngleAttenuation", entityID, &SpotLightComponent::AngleAttenuation);
}

void SpotLightComponent_SetAngleAttenuation(uint64_t entityID, float value)
{
	WriteField("SpotLightComponent_SetAngleAttenuation", entityID, &SpotLightComponent::AngleAttenuation, value);
}

bool SpotLightComponent_GetCastsShadows(uint64_t entityID)
{
	return ReadField("SpotLightComponent_GetCastsShadows", entityID, &SpotLightComponent::CastsShadows);
}

void SpotLightComponent_SetCastsShadows(uint64_t entityID, uint32_t value)
{
	WriteField("SpotLightComponent_SetCastsShadows", entityID, &SpotLightComponent::CastsShadows, value != 0);
}

bool SpotLightComponent_GetSoftShadows(uint64_t entityID)
{
	return ReadField("SpotLightComponent_GetSoftShadows", entityID, &SpotLightComponent::SoftShadows);
}

void SpotLightComponent_SetSoftShadows(uint64_t entityID, uint32_t value)
{
	WriteField("SpotLightComponent_SetSoftShadows", entityID, &SpotLightComponent::SoftShadows, value != 0);
}

} // namespace Vorna::InternalCalls
