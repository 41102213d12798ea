#pragma once

#include "Vorna/Script/ScriptGlue/InteropTypes.h"

// The DirectionalLightComponent internal calls of managed scripts. Main thread unless a call says otherwise.
namespace Vorna::InternalCalls {

void DirectionalLightComponent_GetRadiance(uint64_t entityID, glm::vec3* outResult);
void DirectionalLightComponent_SetRadiance(uint64_t entityID, const glm::vec3* value);
float DirectionalLightComponent_GetIntensity(uint64_t entityID);
void DirectionalLightComponent_SetIntensity(uint64_t entityID, float value);
bool DirectionalLightComponent_GetCastShadows(uint64_t entityID);
void DirectionalLightComponent_SetCastShadows(uint64_t entityID, uint32_t value);
bool DirectionalLightComponent_GetSoftShadows(uint64_t entityID);
void DirectionalLightComponent_SetSoftShadows(uint64_t entityID, uint32_t value);
float DirectionalLightComponent_GetLightSize(uint64_t entityID);
void DirectionalLightComponent_SetLightSize(uint64_t entityID, float value);

} // namespace Vorna::InternalCalls
