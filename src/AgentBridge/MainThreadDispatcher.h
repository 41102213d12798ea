#pragma once

#include <chrono>
#include <cstddef>
#include <functional>
#include <string>

namespace Vorna {

// The hand-over point where work of the agent bridge's threads (MCP connections, HTTP workers,
// chat workers) runs on the editor's main thread, which owns scenes, panels and the undo stack.
// Another thread queues a function; the main thread runs it at its next drain; the caller either
// waits for its text (Execute) or does not (ExecuteAsync). Static: one queue for the process.
//
// Exceptions never leave a drain: a waiting caller gets "ERROR: Exception during operation: "
// and the message ("unknown exception" for one not derived from std::exception).
class MainThreadDispatcher
{
public:
	using Operation = std::function<std::string()>;
	using AsyncOperation = std::function<void()>;
	using Clock = std::chrono::steady_clock;

	// What a caller gets when the main thread did not take its operation in time.
	static constexpr const char* TimeoutText = "ERROR: Operation timed out waiting for main thread.";
	// How long Execute waits by default.
	static constexpr std::chrono::milliseconds DefaultTimeout{ 30000 };

	// Makes the calling thread the main thread. The program calls it at start-up, before any
	// other thread can queue work, so that Execute on the main thread runs at once even before
	// the first drain. Main thread.
	static void RecordMainThread();
	// True when the calling thread is the recorded main thread. Any thread.
	static bool IsMainThread();

	// Runs the operation on the main thread and returns its text. On the main thread it runs at
	// once. Elsewhere it is queued and the caller waits up to the time-out; a caller that gives up
	// withdraws the operation unless it has started (then it waits for its end, so that the effect
	// and the answer agree) and gets TimeoutText. Any thread.
	static std::string Execute(Operation operation);
	// Queues the operation for the next drain and returns at once, also on the main thread. Any thread.
	static void ExecuteAsync(AsyncOperation operation);

	// Runs every waiting operation, then every fire-and-forget one, each in arrival order,
	// including those queued while the drain runs; skips withdrawn ones (logged). Returns how many
	// ran. Records the main thread when none is. Main thread.
	static size_t ProcessPendingOperations();
	// True when an operation is queued. Any thread.
	static bool HasPendingOperations();
	// Sleeps until an operation is queued or `deadline` passes; true when one is queued. For a
	// frame loop that wants queued work drained at once rather than at the next frame. Main thread.
	static bool WaitForOperations(Clock::time_point deadline);

	// How long Execute waits for the main thread. Tests shorten it. Any thread.
	static void SetTimeout(std::chrono::milliseconds timeout);
	static std::chrono::milliseconds GetTimeout();
};

} // namespace Vorna
