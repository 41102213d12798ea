#pragma once

#include "Vorna/Script/ScriptGlue/InteropTypes.h"

// The Message internal calls of managed scripts: on-screen messages (toasts) of the four kinds,
// shown for `seconds`. Each frees the text it is given. Any thread.
namespace Vorna::InternalCalls {

void Message_Info(Tessel::String message, float seconds);
void Message_Warning(Tessel::String message, float seconds);
void Message_Error(Tessel::String message, float seconds);
void Message_Success(Tessel::String message, float seconds);

} // namespace Vorna::InternalCalls
