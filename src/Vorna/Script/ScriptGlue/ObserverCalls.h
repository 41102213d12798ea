#pragma once

#include "Vorna/Script/ScriptGlue/InteropTypes.h"

// The Observer internal calls of managed scripts. Main thread unless a call says otherwise.
// These bodies are stand-ins until the family is built: each answers the default a missing
// object gives and reports once that the call is not available yet.
namespace Vorna::InternalCalls {

void Observer_SetCurrentTaskIndex(int32_t index);
void Observer_RegisterTask(int32_t index, Tessel::String name);
void Observer_EndCurrentEpisode(uint32_t success);
void Observer_BeginEpisode();
void Observer_EndCurrentEpisodeBeginNext(uint32_t success);
void Observer_StartRecording();
void Observer_StopRecording();

} // namespace Vorna::InternalCalls
