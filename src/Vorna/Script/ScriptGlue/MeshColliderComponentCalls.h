#pragma once

#include "Vorna/Script/ScriptGlue/InteropTypes.h"

// The MeshColliderComponent internal calls of managed scripts. Main thread unless a call says otherwise.
// These bodies are stand-ins until the family is built: each answers the default a missing
// object gives and reports once that the call is not available yet.
namespace Vorna::InternalCalls {

uint32_t MeshColliderComponent_IsMeshStatic(uint64_t entityID);
uint32_t MeshColliderComponent_IsColliderMeshValid(uint64_t entityID);
uint64_t MeshColliderComponent_GetColliderMesh(uint64_t entityID);
void MeshColliderComponent_GetMaterial(uint64_t entityID, void* outResult);
void MeshColliderComponent_SetMaterial(uint64_t entityID, const void* value);

} // namespace Vorna::InternalCalls
