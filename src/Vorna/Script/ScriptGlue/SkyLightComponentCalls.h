#pragma once

#include "Vorna/Script/ScriptGlue/InteropTypes.h"

// The SkyLightComponent internal calls of managed scripts. Main thread unless a call says otherwise.
namespace Vorna::InternalCalls {

float SkyLightComponent_GetIntensity(uint64_t entityID);
void SkyLightComponent_SetIntensity(uint64_t entityID, float value);
float SkyLightComponent_GetTurbidity(uint64_t entityID);
void SkyLightComponent_SetTurbidity(uint64_t entityID, float value);
float SkyLightComponent_GetAzimuth(uint64_t entityID);
void SkyLightComponent_SetAzimuth(uint64_t entityID, float value);
float SkyLightComponent_GetInclination(uint64_t entityID);
void SkyLightComponent_SetInclination(uint64_t entityID, float value);

} // namespace Vorna::InternalCalls
