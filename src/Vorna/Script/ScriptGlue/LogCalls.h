#pragma once

#include "Vorna/Script/ScriptGlue/InteropTypes.h"

// The Log internal calls of managed scripts. Main thread unless a call says otherwise.
// These bodies are stand-ins until the family is built: each answers the default a missing
// object gives and reports once that the call is not available yet.
namespace Vorna::InternalCalls {

void Log_LogMessage(int32_t level, Tessel::String message);

} // namespace Vorna::InternalCalls
