#pragma once

#include "Vorna/Script/ScriptGlue/InteropTypes.h"

// The MeshCollider internal calls of managed scripts. Main thread unless a call says otherwise.
// These bodies are stand-ins until the family is built: each answers the default a missing
// object gives and reports once that the call is not available yet.
namespace Vorna::InternalCalls {

bool MeshCollider_IsStaticMesh(uint64_t meshHandle);

} // namespace Vorna::InternalCalls
