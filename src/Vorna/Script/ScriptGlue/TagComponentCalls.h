#pragma once

#include "Vorna/Script/ScriptGlue/InteropTypes.h"

// The TagComponent internal calls of managed scripts. Main thread unless a call says otherwise.
// A call whose entity is gone or lacks the component reports once and answers its default.
namespace Vorna::InternalCalls {

Tessel::String TagComponent_GetTag(uint64_t entityID);
void TagComponent_SetTag(uint64_t entityID, Tessel::String tag);

} // namespace Vorna::InternalCalls
