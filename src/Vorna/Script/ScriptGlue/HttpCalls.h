#pragma once

#include "Vorna/Script/ScriptGlue/InteropTypes.h"

// The Http internal calls of managed scripts: blocking GET and POST over http or https, answering
// the reply body whatever its status, or the empty text when the transfer fails. Each call blocks
// its thread for the whole request (at most 30 seconds, 10 of them connecting). Any thread.
namespace Vorna::InternalCalls {

// `headers`: zero or more complete header lines separated by "\n"; empty lines are skipped.
Tessel::String Http_Get(Tessel::String url, Tessel::String headers);
// Always sends "Content-Type: application/json" and "Accept: application/json" before `headers`.
Tessel::String Http_Post(Tessel::String url, Tessel::String body, Tessel::String headers);

} // namespace Vorna::InternalCalls
