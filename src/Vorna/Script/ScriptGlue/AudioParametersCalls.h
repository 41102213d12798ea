#pragma once

#include "Vorna/Script/ScriptGlue/InteropTypes.h"

// The AudioParameters internal calls of managed scripts. Main thread unless a call says otherwise.
// These bodies are stand-ins until the family is built: each answers the default a missing
// object gives and reports once that the call is not available yet.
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
void Audio_SetLowPassFilterValue_Event(uint32_t commandID, float value);
void Audio_SetHighPassFilterValue_Event(uint32_t commandID, float value);
void Audio_SetLowPassFilterValue_AC(uint64_t entityID, float value);
void Audio_SetHighPassFilterValue_AC(uint64_t entityID, float value);

} // namespace Vorna::InternalCalls
