#pragma once

#include "Vorna/Script/ScriptGlue/InteropTypes.h"

// The Physics internal calls of managed scripts. Main thread unless a call says otherwise.
// These bodies are stand-ins until the family is built: each answers the default a missing
// object gives and reports once that the call is not available yet.
namespace Vorna::InternalCalls {

bool Physics_CastRay(void* raycastData, void* outHit);
bool Physics_CastShape(void* shapeQueryData, void* outHit);
Tessel::Array<uint64_t> Physics_Raycast2D(void* raycastData2D);
int32_t Physics_OverlapShape(void* shapeQueryData, Tessel::Array<uint8_t>* outHits);
void Physics_GetGravity(glm::vec3* outGravity);
void Physics_SetGravity(const glm::vec3* gravity);
void Physics_AddRadialImpulse(const glm::vec3* origin, float radius, float strength, int32_t falloff, uint32_t velocityChange);

} // namespace Vorna::InternalCalls
