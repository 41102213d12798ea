#pragma once

#include <cstddef>
#include <functional>

namespace Vorna {

// Work that other threads hand to managed code. Script code and every internal call it makes stay
// on the main thread, so a network thread posts its events here (with their bytes copied) and the
// playing scene runs them, in the order they were posted, before the script phases of its steps.
class ScriptCallbackQueue
{
public:
	using Work = std::function<void()>;

	// Appends work on behalf of `owner` (the native object whose events it delivers). Any thread.
	static void Post(const void* owner, Work work);
	// Drops the owner's pending work; an owner calls it before it goes away. Any thread, but never
	// from inside the owner's own work.
	static void Discard(const void* owner);
	// Runs the work pending when the call starts, oldest first; work posted meanwhile waits for the
	// next call. Work may post, discard or destroy owners. Main thread.
	static void RunPending();
	// How much work waits. Any thread.
	static size_t GetPendingCount();
};

} // namespace Vorna
