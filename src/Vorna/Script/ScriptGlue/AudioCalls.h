#pragma once

#include "Vorna/Script/ScriptGlue/InteropTypes.h"

// The Audio internal calls of managed scripts. Main thread unless a call says otherwise.
// These bodies are stand-ins until the family is built: each answers the default a missing
// object gives and reports once that the call is not available yet.
namespace Vorna::InternalCalls {

uint32_t Audio_PostEvent(uint32_t commandID, uint64_t objectID);
uint32_t Audio_PostEventFromAC(uint32_t commandID, uint64_t entityID);
uint32_t Audio_PostEventAtLocation(uint32_t commandID, const Transform* location);
bool Audio_StopEventID(uint32_t eventID);
bool Audio_PauseEventID(uint32_t eventID);
bool Audio_ResumeEventID(uint32_t eventID);
uint64_t Audio_CreateAudioEntity(uint32_t commandID, const Transform* location, float volume, float pitch);

} // namespace Vorna::InternalCalls
