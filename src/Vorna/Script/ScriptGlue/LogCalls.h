#pragma once

#include "Vorna/Script/ScriptGlue/InteropTypes.h"

// The Log internal call of managed scripts: text written as it stands to the editor's "APP" log at
// the level of a single-bit managed value (1 trace, 2 and 4 info, 8 warn, 16 error, 32 critical;
// any other value writes nothing). It frees the text it is given. Any thread.
namespace Vorna::InternalCalls {

void Log_LogMessage(int32_t level, Tessel::String message);

} // namespace Vorna::InternalCalls
