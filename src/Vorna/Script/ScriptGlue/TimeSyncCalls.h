#pragma once

#include "Vorna/Script/ScriptGlue/InteropTypes.h"

// The TimeSync internal calls of managed scripts: the current scene's sync points on its
// fixed-rate runner. Main thread. Without a current scene they answer false, 0 and 0.
namespace Vorna::InternalCalls {

// True when the scene's current simulation step is the one of the last sync point.
bool TimeSync_IsAtSyncPoint();
// The sync ticks counted since play started.
int64_t TimeSync_CurrentSyncIndex();
// The frequency (Hz) of the runner the sync points follow; 0 when none.
double TimeSync_GetSyncHz();

} // namespace Vorna::InternalCalls
