#pragma once

#include "Vorna/Script/ScriptGlue/InteropTypes.h"

// The Audio internal calls of managed scripts. Main thread unless a call says otherwise.
// These bodies are stand-ins until the family is built: each answers the default a missing
// object gives and reports once that the call is not available yet.
namespace Vorna::InternalCalls {

void Audio_PostEvent();
void Audio_PostEventFromAC();
void Audio_PostEventAtLocation();
void Audio_StopEventID();
void Audio_PauseEventID();
void Audio_ResumeEventID();
void Audio_CreateAudioEntity();

} // namespace Vorna::InternalCalls
