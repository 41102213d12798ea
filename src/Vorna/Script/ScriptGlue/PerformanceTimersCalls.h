#pragma once

#include "Vorna/Script/ScriptGlue/InteropTypes.h"

// The PerformanceTimers internal calls of managed scripts. Main thread unless a call says otherwise.
// These bodies are stand-ins until the family is built: each answers the default a missing
// object gives and reports once that the call is not available yet.
namespace Vorna::InternalCalls {

float PerformanceTimers_GetFrameTime();
float PerformanceTimers_GetGPUTime();
float PerformanceTimers_GetMainThreadWorkTime();
float PerformanceTimers_GetMainThreadWaitTime();
float PerformanceTimers_GetRenderThreadWorkTime();
float PerformanceTimers_GetRenderThreadWaitTime();
uint32_t PerformanceTimers_GetFramesPerSecond();
uint32_t PerformanceTimers_GetEntityCount();
uint32_t PerformanceTimers_GetScriptEntityCount();

} // namespace Vorna::InternalCalls
