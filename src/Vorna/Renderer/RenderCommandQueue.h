#pragma once

#include <cstddef>
#include <functional>
#include <mutex>
#include <vector>

namespace Vorna {

// Work recorded on one thread to be executed later, in order, on the thread that executes render
// commands.
class RenderCommandQueue
{
public:
	using Command = std::function<void()>;

	// Appends a command. Any thread.
	void Submit(Command command);
	// Runs the commands recorded so far in order and empties the queue; commands submitted while it
	// runs wait for the next Execute. Render thread (the main thread under the single-threaded policy).
	void Execute();
	// Commands waiting. Any thread.
	size_t GetCommandCount() const;
	// Drops every waiting command without running it. Any thread.
	void Clear();

private:
	mutable std::mutex m_CommandsMutex; // guards m_Commands
	std::vector<Command> m_Commands;
};

} // namespace Vorna
