#pragma once

#include "Vorna/Script/ScriptGlue/InteropTypes.h"

// The PointLightComponent internal calls of managed scripts. Main thread unless a call says otherwise.
namespace Vorna::InternalCalls {

void PointLightComponent_GetRadiance(uint64_t entityID, glm::vec3* outResult);
void PointLightComponent_SetRadiance(uint64_t entityID, const glm::vec3* value);
float PointLightComponent_GetIntensity(uint64_t entityID);
void PointLightComponent_SetIntensity(uint64_t entityID, float value);
float PointLightComponent_GetRadius(uint64_t entityID);
void PointLightComponent_SetRadius(uint64_t entityID, float value);
float PointLightComponent_GetFalloff(uint64_t entityID);
void PointLightComponent_SetFalloff(uint64_t entityID, float value);

} // namespace Vorna::InternalCalls
