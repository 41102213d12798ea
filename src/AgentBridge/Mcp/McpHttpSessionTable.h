#pragma once

#include "AgentBridge/Mcp/McpHttpConfig.h"

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

namespace Vorna::Bridge {

// The "Mcp-Session-Id" values the HTTP transport has handed out and not yet forgotten. Ids are
// 128 bits from the OS random source as 32 lower-case hexadecimal digits. A session is dropped by
// DELETE, by Clear, when idle longer than the time-out (at the next Sweep), or as the least
// recently used one when the table is full. An id the table does not hold is never re-created.
// Any thread: every call takes the table's mutex for one short look-up or change.
class McpHttpSessionTable
{
public:
	// Sessions held at once; a new one beyond this pushes out the least recently used.
	static constexpr size_t MaxSessions = 1024;

	// `clock` gives the time of each request; empty means the steady clock.
	McpHttpSessionTable(std::chrono::seconds idleTimeout, McpHttpConfig::Clock clock);

	// A new session, seen now; its id. Empty (logged) only when the OS random source fails.
	std::optional<std::string> Create();
	// Marks the session seen now. False when the table does not hold it.
	bool Touch(std::string_view id);
	// Forgets the session. False when the table did not hold it.
	bool Erase(std::string_view id);
	// Forgets every session not seen for longer than the idle time-out.
	void Sweep();
	void Clear();
	size_t Size() const;

private:
	using TimePoint = std::chrono::steady_clock::time_point;
	TimePoint Now() const { return m_Clock ? m_Clock() : std::chrono::steady_clock::now(); }
	// Drops the least recently seen session. The caller holds the mutex.
	void EvictLeastRecentlySeen();

private:
	const std::chrono::seconds m_IdleTimeout;
	const McpHttpConfig::Clock m_Clock;
	mutable std::mutex m_SessionsMutex;
	std::unordered_map<std::string, TimePoint> m_LastSeen; // guarded by m_SessionsMutex
};

} // namespace Vorna::Bridge
