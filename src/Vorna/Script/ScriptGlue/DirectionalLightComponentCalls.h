#pragma once

#include "Vorna/Script/ScriptGlue/InteropTypes.h"

// The DirectionalLightComponent internal calls of managed scripts. Main thread unless a call says otherwise.
// These bodies are stand-ins until the family is built: each answers the default a missing
// object gives and reports once that the call is not available yet.
namespace Vorna::InternalCalls {

void DirectionalLightComponent_GetRadiance(uint64_t entityID, glm::vec3* outResult);
void DirectionalLightComponent_SetRadiance(uint64_t entityID, const glm::vec3* value);
int32_t DirectionalLightComponent_GetIntensity(uint64_t entityID);
void DirectionalLightComponent_SetIntensity(uint64_t entityID, int32_t value);
uint32_t DirectionalLightComponent_GetCastShadows(uint64_t entityID);
void DirectionalLightComponent_SetCastShadows(uint64_t entityID, uint32_t value);
uint32_t DirectionalLightComponent_GetSoftShadows(uint64_t entityID);
void DirectionalLightComponent_SetSoftShadows(uint64_t entityID, uint32_t value);
int32_t DirectionalLightComponent_GetLightSize(uint64_t entityID);
void DirectionalLightComponent_SetLightSize(uint64_t entityID, int32_t value);

} // namespace Vorna::InternalCalls
