#pragma once

#include "Vorna/Core/Identifier.h"

#include <vector>

namespace Vorna {

// The events a graph instance raised since they were last handed out. Each event leaves the
// queue exactly once: delivered or dropped. Main thread.
class GraphEventQueue
{
public:
	using Callback = void (*)(void* context, Identifier event);

	void Push(Identifier event) { m_Events.push_back(std::move(event)); }

	// Delivers the queued events in order to `callback(context, event)` and empties the queue; a
	// null callback drops them. Events raised by a callback wait for the next call.
	void HandleOutgoingEvents(void* context, Callback callback)
	{
		std::vector<Identifier> events;
		events.swap(m_Events);
		if (!callback)
			return;
		for (const Identifier& event : events)
			callback(context, event);
	}

	void Clear() { m_Events.clear(); }
	size_t GetCount() const { return m_Events.size(); }

private:
	std::vector<Identifier> m_Events;
};

} // namespace Vorna
