#pragma once

#include <cstddef>

namespace Vorna {

// The hand-over point where work queued by the agent bridge's threads runs on the main thread.
// Nothing queues work yet: the bridge's tools come with the bridge, and this stand-in only gives
// the editor layer the place in its frame where that work runs.
class MainThreadDispatcher
{
public:
	// Runs the queued operations; returns how many ran. Main thread only.
	static size_t ProcessPendingOperations() { return 0; }
};

} // namespace Vorna
