#pragma once

#include <chrono>

namespace Vorna {

// Decides when a supervised program that sent heartbeats has gone silent for too long. Time is
// passed in, so the rule can be driven by any clock. Supervisor's main thread.
class HangWatch
{
public:
	using TimePoint = std::chrono::steady_clock::time_point;
	static constexpr std::chrono::seconds Limit { 15 };

	HangWatch(bool enabled, TimePoint now) : m_Enabled(enabled), m_LastHeartbeat(now) {}

	void OnHeartbeat(TimePoint now)
	{
		m_HeartbeatSeen = true;
		m_LastHeartbeat = now;
	}
	void OnShutdownNotified() { m_ShutdownNotified = true; }
	// Silence counts from here again, as after a dialog.
	void Restart(TimePoint now) { m_LastHeartbeat = now; }

	// True once per silence: more than the limit since the last heartbeat, after at least one
	// heartbeat and before a shut-down notice. A new heartbeat is needed for the next report.
	bool CheckHung(TimePoint now)
	{
		if (!m_Enabled || !m_HeartbeatSeen || m_ShutdownNotified || now - m_LastHeartbeat <= Limit)
			return false;
		m_HeartbeatSeen = false;
		return true;
	}

private:
	bool m_Enabled;
	bool m_HeartbeatSeen = false;
	bool m_ShutdownNotified = false;
	TimePoint m_LastHeartbeat;
};

} // namespace Vorna
