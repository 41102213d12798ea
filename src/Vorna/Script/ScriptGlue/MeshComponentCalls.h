#pragma once

#include "Vorna/Script/ScriptGlue/InteropTypes.h"

// The MeshComponent internal calls of managed scripts. Main thread unless a call says otherwise.
// These bodies are stand-ins until the family is built: each answers the default a missing
// object gives and reports once that the call is not available yet.
namespace Vorna::InternalCalls {

uint64_t MeshComponent_GetMesh(uint64_t entityID);
void MeshComponent_SetMesh(uint64_t entityID, uint64_t meshHandle);
uint32_t MeshComponent_GetVisible(uint64_t entityID);
void MeshComponent_SetVisible(uint64_t entityID, uint32_t value);
bool MeshComponent_HasMaterial(uint64_t entityID, int32_t index);
bool MeshComponent_GetMaterial(uint64_t entityID, int32_t index, uint64_t* outHandle);
uint32_t MeshComponent_GetIsRigged(uint64_t entityID);

} // namespace Vorna::InternalCalls
