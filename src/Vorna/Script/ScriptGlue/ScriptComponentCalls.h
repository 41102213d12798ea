#pragma once

#include "Vorna/Script/ScriptGlue/InteropTypes.h"

// The ScriptComponent internal call of managed scripts. Main thread.
namespace Vorna::InternalCalls {

// The GC handle of the entity's live script object, which stays the entity's (the caller reads
// its target and frees nothing); null, with an error reported once, for an ID of no entity, an
// entity without a script component or one whose script object does not exist (yet).
void* ScriptComponent_GetInstance(uint64_t entityID);

} // namespace Vorna::InternalCalls
