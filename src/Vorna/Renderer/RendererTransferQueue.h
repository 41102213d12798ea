#pragma once

#include <cstddef>
#include <functional>
#include <mutex>
#include <vector>

namespace Vorna {

// Work any thread hands to the start of the next main-thread frame. Drain runs what was pending
// when it started, outside the lock; work submitted meanwhile waits for the next Drain.
class RendererTransferQueue
{
public:
	// Any thread.
	void Submit(std::function<void()> work);
	// Main thread.
	void Drain();
	// Any thread.
	size_t GetPendingCount() const;

private:
	mutable std::mutex m_Mutex; // guards m_Pending
	std::vector<std::function<void()>> m_Pending;
};

} // namespace Vorna
