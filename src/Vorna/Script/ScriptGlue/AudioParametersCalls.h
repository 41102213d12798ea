#pragma once

#include "Vorna/Script/ScriptGlue/InteropTypes.h"

// The audio parameter, filter and source-loading internal calls of managed scripts. Each queues its
// work for the audio thread and returns at once. The ForAC and _AC forms act on the sounds of an
// entity of the current scene: UUID 0 logs "Invalid Entity ID 0!" under "Audio", and an entity that
// does not exist is reported once per call and play run. Bools: any nonzero value is true. Filter
// values run from 0 (20 Hz) to 1 (half the output rate). Main thread.
namespace Vorna::InternalCalls {

void Audio_SetParameterFloat(uint32_t parameterID, uint64_t objectID, float value);
void Audio_SetParameterInt(uint32_t parameterID, uint64_t objectID, int32_t value);
void Audio_SetParameterBool(uint32_t parameterID, uint64_t objectID, uint32_t value);
void Audio_SetParameterFloatForAC(uint32_t parameterID, uint64_t entityID, float value);
void Audio_SetParameterIntForAC(uint32_t parameterID, uint64_t entityID, int32_t value);
void Audio_SetParameterBoolForAC(uint32_t parameterID, uint64_t entityID, uint32_t value);
void Audio_SetParameterFloatForEvent(uint32_t parameterID, uint32_t eventID, float value);
void Audio_SetParameterIntForEvent(uint32_t parameterID, uint32_t eventID, int32_t value);
void Audio_SetParameterBoolForEvent(uint32_t parameterID, uint32_t eventID, uint32_t value);
void Audio_PreloadEventSources(uint32_t commandID);
void Audio_UnloadEventSources(uint32_t commandID);
void Audio_SetLowPassFilterValue(uint64_t objectID, float value);
void Audio_SetHighPassFilterValue(uint64_t objectID, float value);
// `commandID` carries the event id of a playing event.
void Audio_SetLowPassFilterValue_Event(uint32_t commandID, float value);
void Audio_SetHighPassFilterValue_Event(uint32_t commandID, float value);
void Audio_SetLowPassFilterValue_AC(uint64_t entityID, float value);
void Audio_SetHighPassFilterValue_AC(uint64_t entityID, float value);

} // namespace Vorna::InternalCalls
