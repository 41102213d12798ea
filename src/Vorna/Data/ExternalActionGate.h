#pragma once

#include <chrono>
#include <functional>

namespace Vorna {

// Lock-step between the running scene and an outside client: while the gate is active, a step
// of the gated runner is taken only after the client has delivered an action for it. Waiting never
// freezes the editor: the main thread waits a short time at most and returns to its frame, and the
// step is tried again in the next frame. A watchdog closes the gate when the client stays silent
// longer than the time-out. Process-wide; any thread unless noted.
class ExternalActionGate
{
public:
	// How long the main thread waits for an action before it returns to its frame.
	static constexpr std::chrono::milliseconds FrameWait{ 10 };

	// Opens or closes the gate; logs "[ExternalActionGate] Gate ACTIVE -> INACTIVE" (or the other
	// way) on a change. Opening drops undelivered actions, clears the timed-out mark and starts the
	// watchdog; closing stops the watchdog and releases every waiter at once.
	static void SetGateActive(bool active);
	static bool IsGateActive();
	// True once the watchdog closed the gate for a silent client, until the gate opens again.
	static bool IsWatchdogTimedOut();

	// The outside client delivers the action for one step; dropped while the gate is closed.
	static void SignalActionReady();

	// True at once while the gate is closed. While it is open: waits up to `timeout` for an action
	// and consumes it; false when none came. Main thread.
	static bool WaitForAction(std::chrono::milliseconds timeout = FrameWait);
	// As WaitForAction without consuming: true when the gate is closed or an action waits.
	static bool WaitForActionAvailable(std::chrono::milliseconds timeout = FrameWait);

	// Seconds without an action after which the watchdog closes the gate; at least 1.
	static void SetTimeoutSeconds(float seconds);
	static float GetTimeoutSeconds();
	// Seconds without an action after which the capture panel warns; at least 0.
	static void SetWarningThresholdSeconds(float seconds);
	static float GetWarningThresholdSeconds();
	// Seconds since the latest action (or since the gate opened); 0 while closed.
	static float GetSecondsWithoutAction();
	// True while the gate is open and the client has been silent past the warning threshold.
	static bool IsPastWarningThreshold();

	// Called on the watchdog thread after a time-out closed the gate; the editor hands it to the
	// main thread to stop the scene. Empty: nobody is told. Must not set the callback itself.
	static void SetWatchdogTimeoutCallback(std::function<void()> callback);
};

} // namespace Vorna
