#pragma once

#include "Vorna/Script/ScriptGlue/InteropTypes.h"

// The SkyLightComponent internal calls of managed scripts. Main thread unless a call says otherwise.
// These bodies are stand-ins until the family is built: each answers the default a missing
// object gives and reports once that the call is not available yet.
namespace Vorna::InternalCalls {

int32_t SkyLightComponent_GetIntensity(uint64_t entityID);
void SkyLightComponent_SetIntensity(uint64_t entityID, int32_t value);
float SkyLightComponent_GetTurbidity(uint64_t entityID);
void SkyLightComponent_SetTurbidity(uint64_t entityID, float value);
float SkyLightComponent_GetAzimuth(uint64_t entityID);
void SkyLightComponent_SetAzimuth(uint64_t entityID, float value);
float SkyLightComponent_GetInclination(uint64_t entityID);
void SkyLightComponent_SetInclination(uint64_t entityID, float value);

} // namespace Vorna::InternalCalls
