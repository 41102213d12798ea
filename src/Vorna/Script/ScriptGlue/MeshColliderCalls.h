#pragma once

#include "Vorna/Script/ScriptGlue/InteropTypes.h"

// The MeshCollider internal calls of managed scripts. Main thread.
namespace Vorna::InternalCalls {

// True only when the active project's asset manager knows the handle as a static mesh.
bool MeshCollider_IsStaticMesh(uint64_t meshHandle);

} // namespace Vorna::InternalCalls
