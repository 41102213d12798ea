#pragma once

#include "Vorna/Script/ScriptGlue/InteropTypes.h"

// The SpotLightComponent internal calls of managed scripts. Main thread unless a call says otherwise.
// These bodies are stand-ins until the family is built: each answers the default a missing
// object gives and reports once that the call is not available yet.
namespace Vorna::InternalCalls {

void SpotLightComponent_GetRadiance(uint64_t entityID, glm::vec3* outResult);
void SpotLightComponent_SetRadiance(uint64_t entityID, const glm::vec3* value);
int32_t SpotLightComponent_GetIntensity(uint64_t entityID);
void SpotLightComponent_SetIntensity(uint64_t entityID, int32_t value);
float SpotLightComponent_GetRange(uint64_t entityID);
void SpotLightComponent_SetRange(uint64_t entityID, float value);
float SpotLightComponent_GetAngle(uint64_t entityID);
void SpotLightComponent_SetAngle(uint64_t entityID, float value);
float SpotLightComponent_GetFalloff(uint64_t entityID);
void SpotLightComponent_SetFalloff(uint64_t entityID, float value);
float SpotLightComponent_GetAngleAttenuation(uint64_t entityID);
void SpotLightComponent_SetAngleAttenuation(uint64_t entityID, float value);
uint32_t SpotLightComponent_GetCastsShadows(uint64_t entityID);
void SpotLightComponent_SetCastsShadows(uint64_t entityID, uint32_t value);
uint32_t SpotLightComponent_GetSoftShadows(uint64_t entityID);
void SpotLightComponent_SetSoftShadows(uint64_t entityID, uint32_t value);

} // namespace Vorna::InternalCalls
