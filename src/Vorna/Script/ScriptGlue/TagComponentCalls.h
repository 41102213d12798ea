#pragma once

#include "Vorna/Script/ScriptGlue/InteropTypes.h"

// The TagComponent internal calls of managed scripts. Main thread unless a call says otherwise.
// These bodies are stand-ins until the family is built: each answers the default a missing
// object gives and reports once that the call is not available yet.
namespace Vorna::InternalCalls {

Tessel::String TagComponent_GetTag(uint64_t entityID);
void TagComponent_SetTag(uint64_t entityID, Tessel::String tag);

} // namespace Vorna::InternalCalls
