#include "Vorna/Script/ScriptGlue/SkyLightComponentCalls.h"

#include "Vorna/Scene/LightComponents.h"
#include "Vorna/Scene/EntityTemplates.h"
#include "Vorna/Script/ScriptGlue/InternalCallsHelpers.h"

namespace Vorna::InternalCalls {

namespace {

using InternalCallsHelpers::ReadField;
using InternalCallsHelpers::ResolveComponent;
using InternalCallsHelpers::WriteField;

// The dynamic sky's parameters share one vector: x turbidity, y azimuth, z inclination.
constexpr int Turbidity = 0, Azimuth = 1, Inclination = 2;

float ReadSkyParameter(std::string_view call, uint64_t entityID, int index)
{
	return ReadField(call, entityID, &SkyLightComponent::TurbidityAzimuthInclination)[index];
}

void WriteSkyParameter(std::string_view call, uint64_t entityID, int index, float value)
{
	if (SkyLightComponent* light = ResolveComponent<SkyLightComponent>(call, entityID))
		light->TurbidityAzimuthInclination[index] = value;
}

} // namespace

float SkyLightComponent_GetIntensity(uint64_t entityID)
{
	return ReadField("SkyLightComponent_GetIntensity", entityID, &SkyLightComponent::Intensity);
}

void SkyLightComponent_SetIntensity(uint64_t entityID, float value)
{
	WriteField("SkyLightComponent_SetIntensity", entityID, &SkyLightComponent::Intensity, value);
}

float SkyLightComponent_GetTurbidity(uint64_t entityID)
{
	return ReadSkyParameter("SkyLightComponent_GetTurbidity", entityID, Turbidity);
}

void SkyLightComponent_SetTurbidity(uint64_t entityID, float value)
{
	WriteSkyParameter("SkyLightComponent_SetTurbidity", entityID, Turbidity, value);
}

float SkyLightComponent_GetAzimuth(uint64_t entityID)
{
	return ReadSkyParameter("SkyLightComponent_GetAzimuth", entityID, Azimuth);
}

void SkyLightComponent_SetAzimuth(uint64_t entityID, float value)
{
	WriteSkyParameter("SkyLightComponent_SetAzimuth", entityID, Azimuth, value);
}

float SkyLightComponent_GetInclination(uint64_t entityID)
{
	return ReadSkyParameter("SkyLightComponent_GetInclination", entityID, Inclination);
}

void SkyLightComponent_SetInclination(uint64_t entityID, float value)
{
	WriteSkyParameter("SkyLightComponent_SetInclination", entityID, Inclination, value);
}

} // namespace Vorna::InternalCalls
