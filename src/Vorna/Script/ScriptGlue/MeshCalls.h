#pragma once

#include "Vorna/Script/ScriptGlue/InteropTypes.h"

// The Mesh internal calls of managed scripts. Main thread unless a call says otherwise.
// These bodies are stand-ins until the family is built: each answers the default a missing
// object gives and reports once that the call is not available yet.
namespace Vorna::InternalCalls {

bool Mesh_GetMaterialByIndex(uint64_t meshHandle, int32_t index, uint64_t* outHandle);
int32_t Mesh_GetMaterialCount(uint64_t meshHandle);

} // namespace Vorna::InternalCalls
