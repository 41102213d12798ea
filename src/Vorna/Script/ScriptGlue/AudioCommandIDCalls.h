#pragma once

#include "Vorna/Script/ScriptGlue/InteropTypes.h"

// The AudioCommandID internal calls of managed scripts. Main thread unless a call says otherwise.
// These bodies are stand-ins until the family is built: each answers the default a missing
// object gives and reports once that the call is not available yet.
namespace Vorna::InternalCalls {

uint32_t AudioCommandID_Constructor(Tessel::String name);

} // namespace Vorna::InternalCalls
