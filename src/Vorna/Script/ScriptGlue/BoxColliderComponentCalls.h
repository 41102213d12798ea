#pragma once

#include "Vorna/Script/ScriptGlue/InteropTypes.h"

// The BoxColliderComponent internal calls of managed scripts. Main thread unless a call says otherwise.
// These bodies are stand-ins until the family is built: each answers the default a missing
// object gives and reports once that the call is not available yet.
namespace Vorna::InternalCalls {

void BoxColliderComponent_GetHalfSize(uint64_t entityID, glm::vec3* outResult);
void BoxColliderComponent_GetOffset(uint64_t entityID, glm::vec3* outResult);
void BoxColliderComponent_GetMaterial(uint64_t entityID, void* outResult);
void BoxColliderComponent_SetMaterial(uint64_t entityID, const void* value);

} // namespace Vorna::InternalCalls
