#pragma once

#include "Vorna/Script/ScriptGlue/InteropTypes.h"

// The Http internal calls of managed scripts. Main thread unless a call says otherwise.
// These bodies are stand-ins until the family is built: each answers the default a missing
// object gives and reports once that the call is not available yet.
namespace Vorna::InternalCalls {

Tessel::String Http_Get(Tessel::String url, Tessel::String headers);
Tessel::String Http_Post(Tessel::String url, Tessel::String body, Tessel::String headers);

} // namespace Vorna::InternalCalls
