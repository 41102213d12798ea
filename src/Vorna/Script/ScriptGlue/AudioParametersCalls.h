#pragma once

#include "Vorna/Script/ScriptGlue/InteropTypes.h"

// The AudioParameters internal calls of managed scripts. Main thread unless a call says otherwise.
// These bodies are stand-ins until the family is built: each answers the default a missing
// object gives and reports once that the call is not available yet.
namespace Vorna::InternalCalls {

void Audio_SetParameterFloat(float value);
void Audio_SetParameterInt(int32_t value);
void Audio_SetParameterBool(uint32_t value);
void Audio_SetParameterFloatForAC(float value);
void Audio_SetParameterIntForAC(int32_t value);
void Audio_SetParameterBoolForAC(uint32_t value);
void Audio_SetParameterFloatForEvent(float value);
void Audio_SetParameterIntForEvent(int32_t value);
void Audio_SetParameterBoolForEvent(uint32_t value);
void Audio_PreloadEventSources();
void Audio_UnloadEventSources();
void Audio_SetLowPassFilterValue(float value);
void Audio_SetHighPassFilterValue(float value);
void Audio_SetLowPassFilterValue_Event(float value);
void Audio_SetHighPassFilterValue_Event(float value);
void Audio_SetLowPassFilterValue_AC(float value);
void Audio_SetHighPassFilterValue_AC(float value);

} // namespace Vorna::InternalCalls
