#pragma once

#include "Vorna/Script/ScriptGlue/InteropTypes.h"

// The StaticMeshComponent internal calls of managed scripts. Main thread unless a call says otherwise.
// These bodies are stand-ins until the family is built: each answers the default a missing
// object gives and reports once that the call is not available yet.
namespace Vorna::InternalCalls {

uint64_t StaticMeshComponent_GetMesh(uint64_t entityID);
void StaticMeshComponent_SetMesh(uint64_t entityID, uint64_t meshHandle);
bool StaticMeshComponent_HasMaterial(uint64_t entityID, int32_t index);
bool StaticMeshComponent_GetMaterial(uint64_t entityID, int32_t index, uint64_t* outHandle);
void StaticMeshComponent_SetMaterial(uint64_t entityID, int32_t index, uint64_t materialHandle);
uint32_t StaticMeshComponent_GetVisible(uint64_t entityID);
void StaticMeshComponent_SetVisible(uint64_t entityID, uint32_t value);

} // namespace Vorna::InternalCalls
