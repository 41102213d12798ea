#pragma once

#include "Vorna/Script/ScriptGlue/InteropTypes.h"

// The SpotLightComponent internal calls of managed scripts. Main thread unless a call says otherwise.
namespace Vorna::InternalCalls {

void SpotLightComponent_GetRadiance(uint64_t entityID, glm::vec3* outResult);
void SpotLightComponent_SetRadiance(uint64_t entityID, const glm::vec3* value);
float SpotLightComponent_GetIntensity(uint64_t entityID);
void SpotLightComponent_SetIntensity(uint64_t entityID, float value);
float SpotLightComponent_GetRange(uint64_t entityID);
void SpotLightComponent_SetRange(uint64_t entityID, float value);
float SpotLightComponent_GetAngle(uint64_t entityID);
void SpotLightComponent_SetAngle(uint64_t entityID, float value);
float SpotLightComponent_GetFalloff(uint64_t entityID);
void SpotLightComponent_SetFalloff(uint64_t entityID, float value);
float SpotLightComponent_GetAngleAttenuation(uint64_t entityID);
void SpotLightComponent_SetAngleAttenuation(uint64_t entityID, float value);
bool SpotLightComponent_GetCastsShadows(uint64_t entityID);
void SpotLightComponent_SetCastsShadows(uint64_t entityID, uint32_t value);
bool SpotLightComponent_GetSoftShadows(uint64_t entityID);
void SpotLightComponent_SetSoftShadows(uint64_t entityID, uint32_t value);

} // namespace Vorna::InternalCalls
