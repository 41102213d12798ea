#pragma once

#include "Vorna/Script/ScriptGlue/InteropTypes.h"

// The Mesh internal calls of managed scripts: the material table of a mesh asset by handle. A handle
// that names no loadable mesh (another asset type included) answers as no mesh: 0 and false. Main
// thread.
namespace Vorna::InternalCalls {

bool Mesh_GetMaterialByIndex(uint64_t meshHandle, int32_t index, uint64_t* outHandle);
int32_t Mesh_GetMaterialCount(uint64_t meshHandle);

} // namespace Vorna::InternalCalls
