#pragma once

#include "Vorna/Script/ScriptGlue/InteropTypes.h"

// The Observer internal calls of managed scripts. Main thread unless a call says otherwise.
// They drive the recording observer of the script engine's current scene; without a current scene
// a call reports once and does nothing. Bools cross as 32-bit values (non-zero is true).
namespace Vorna::InternalCalls {

void Observer_SetCurrentTaskIndex(int32_t index);
void Observer_RegisterTask(int32_t index, Tessel::String description);
void Observer_EndCurrentEpisode(uint32_t success);
void Observer_BeginEpisode();
void Observer_EndCurrentEpisodeBeginNext(uint32_t success);
void Observer_StartRecording();
void Observer_StopRecording();

} // namespace Vorna::InternalCalls
