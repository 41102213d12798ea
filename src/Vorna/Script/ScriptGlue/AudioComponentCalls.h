#pragma once

#include "Vorna/Script/ScriptGlue/InteropTypes.h"

// The AudioComponent internal calls of managed scripts. Main thread unless a call says otherwise.
// These bodies are stand-ins until the family is built: each answers the default a missing
// object gives and reports once that the call is not available yet.
namespace Vorna::InternalCalls {

bool AudioComponent_IsPlaying(uint64_t entityID);
bool AudioComponent_Play(uint64_t entityID, float startTime);
bool AudioComponent_Stop(uint64_t entityID);
bool AudioComponent_Pause(uint64_t entityID);
bool AudioComponent_Resume(uint64_t entityID);
float AudioComponent_GetVolumeMult(uint64_t entityID);
void AudioComponent_SetVolumeMult(uint64_t entityID, float value);
float AudioComponent_GetPitchMult(uint64_t entityID);
void AudioComponent_SetPitchMult(uint64_t entityID, float value);
void AudioComponent_SetEvent(uint64_t entityID, uint32_t commandID);

} // namespace Vorna::InternalCalls
