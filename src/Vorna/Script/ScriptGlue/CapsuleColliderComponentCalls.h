#pragma once

#include "Vorna/Script/ScriptGlue/InteropTypes.h"

// The CapsuleColliderComponent internal calls of managed scripts. Main thread unless a call says otherwise.
// These bodies are stand-ins until the family is built: each answers the default a missing
// object gives and reports once that the call is not available yet.
namespace Vorna::InternalCalls {

float CapsuleColliderComponent_GetRadius(uint64_t entityID);
float CapsuleColliderComponent_GetHeight(uint64_t entityID);
void CapsuleColliderComponent_GetOffset(uint64_t entityID, glm::vec3* outResult);
void CapsuleColliderComponent_GetMaterial(uint64_t entityID, void* outResult);
void CapsuleColliderComponent_SetMaterial(uint64_t entityID, const void* value);

} // namespace Vorna::InternalCalls
