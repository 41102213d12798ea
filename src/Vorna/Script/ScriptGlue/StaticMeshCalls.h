#pragma once

#include "Vorna/Script/ScriptGlue/InteropTypes.h"

// The StaticMesh internal calls of managed scripts: the material table of a static mesh asset by
// handle. A handle that names no loadable static mesh (another asset type included) answers as no
// mesh: 0 and false. Main thread.
namespace Vorna::InternalCalls {

bool StaticMesh_GetMaterialByIndex(uint64_t meshHandle, int32_t index, uint64_t* outHandle);
uint32_t StaticMesh_GetMaterialCount(uint64_t meshHandle);

} // namespace Vorna::InternalCalls
