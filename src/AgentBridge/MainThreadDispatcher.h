#pragma once

#include <cstddef>
#include <functional>
#include <string>

namespace Vorna {

// The hand-over point where work queued by the agent bridge's threads runs on the main thread.
// Nothing queues work yet: this stand-in gives the editor layer the place in its frame where that
// work runs, and runs an operation handed to Execute at once on the calling thread.
class MainThreadDispatcher
{
public:
	using Operation = std::function<std::string()>;

	// Runs the operation and returns its text.
	static std::string Execute(Operation operation) { return operation(); }
	// Runs the queued operations; returns how many ran. Main thread only.
	static size_t ProcessPendingOperations() { return 0; }
};

} // namespace Vorna
