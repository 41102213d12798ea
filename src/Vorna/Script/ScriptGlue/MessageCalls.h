#pragma once

#include "Vorna/Script/ScriptGlue/InteropTypes.h"

// The Message internal calls of managed scripts. Main thread unless a call says otherwise.
// These bodies are stand-ins until the family is built: each answers the default a missing
// object gives and reports once that the call is not available yet.
namespace Vorna::InternalCalls {

void Message_Info(Tessel::String message, float seconds);
void Message_Warning(Tessel::String message, float seconds);
void Message_Error(Tessel::String message, float seconds);
void Message_Success(Tessel::String message, float seconds);

} // namespace Vorna::InternalCalls
