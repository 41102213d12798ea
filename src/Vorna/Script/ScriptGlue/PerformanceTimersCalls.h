#pragma once

#include "Vorna/Script/ScriptGlue/InteropTypes.h"

// The PerformanceTimers internal calls of managed scripts: last frame's timings in milliseconds
// (0 without a running application), the GPU time of the script engine's scene renderer and the
// entity count of its current scene (0, reported once per play, while none is set). Main thread.
namespace Vorna::InternalCalls {

float PerformanceTimers_GetFrameTime();
float PerformanceTimers_GetGPUTime();
float PerformanceTimers_GetMainThreadWorkTime();
float PerformanceTimers_GetMainThreadWaitTime();
float PerformanceTimers_GetRenderThreadWorkTime();
float PerformanceTimers_GetRenderThreadWaitTime();
uint32_t PerformanceTimers_GetFramesPerSecond();
uint64_t PerformanceTimers_GetEntityCount();
// Always 0.
uint32_t PerformanceTimers_GetScriptEntityCount();

} // namespace Vorna::InternalCalls
