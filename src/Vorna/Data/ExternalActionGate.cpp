#include "Vorna/Data/ExternalActionGate.h"

#include "Vorna/Core/Log.h"

#include <algorithm>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace Vorna {

namespace {

using Clock = std::chrono::steady_clock;

constexpr std::chrono::milliseconds WatchdogPoll{ 100 };

struct GateState
{
	std::mutex Mutex; // guards every member below
	std::condition_variable Changed; // an action arrived or the gate closed
	bool Active = false;
	bool TimedOut = false; // the watchdog closed the gate; cleared by the next opening
	uint64_t PendingActions = 0;
	Clock::time_point LastAction;
	float TimeoutSeconds = 10.0f;
	float WarningThresholdSeconds = 3.0f;
	std::function<void()> OnTimeout;

	// The watchdog of the current opening. A new opening joins the previous one's thread first.
	std::thread Watchdog;
	uint64_t Opening = 0; // counts openings, so a watchdog knows when its opening has ended
	std::condition_variable WatchdogWake;
};

// Never destroyed: a watchdog may still run while statics are torn down at exit.
GateState& GetState()
{
	static GateState* s_State = new GateState();
	return *s_State;
}

const char* GateStateName(bool active)
{
	return active ? "ACTIVE" : "INACTIVE";
}

float SecondsSince(Clock::time_point then)
{
	return std::chrono::duration<float>(Clock::now() - then).count();
}

void CloseLocked(GateState& state)
{
	state.Active = false;
	state.PendingActions = 0;
	++state.Opening;
	state.Changed.notify_all();
	state.WatchdogWake.notify_all();
}

void RunWatchdog(uint64_t opening)
{
	GateState& state = GetState();
	std::function<void()> onTimeout;
	{
		std::unique_lock lock(state.Mutex);
		while (state.Opening == opening)
		{
			state.WatchdogWake.wait_for(lock, WatchdogPoll);
			if (state.Opening != opening)
				return;
			const float silent = SecondsSince(state.LastAction);
			if (silent <= state.TimeoutSeconds)
				continue;
			VN_CORE_WARN("[ExternalActionGate] No action for {}s — client may have disconnected. Stopping scene.", int64_t(silent));
			VN_CORE_INFO("[ExternalActionGate] Gate {} -> {}", GateStateName(true), GateStateName(false));
			state.TimedOut = true;
			CloseLocked(state);
			onTimeout = state.OnTimeout;
		}
	}
	if (onTimeout)
		onTimeout();
}

} // namespace

void ExternalActionGate::SetGateActive(bool active)
{
	GateState& state = GetState();
	std::thread previousWatchdog;
	{
		std::scoped_lock lock(state.Mutex);
		// Opening an open gate counts as a sign of life from the client; no second watchdog starts.
		if (state.Active && active)
			state.LastAction = Clock::now();
		if (state.Active == active)
			return;
		VN_CORE_INFO("[ExternalActionGate] Gate {} -> {}", GateStateName(state.Active), GateStateName(active));
		previousWatchdog = std::move(state.Watchdog);
		if (active)
		{
			state.Active = true;
			state.TimedOut = false;
			state.PendingActions = 0;
			state.LastAction = Clock::now();
			state.Watchdog = std::thread(RunWatchdog, ++state.Opening);
		}
		else
		{
			CloseLocked(state);
		}
	}
	// The previous watchdog has seen its opening end and returns without needing the lock. A
	// time-out callback that reopens the gate runs on that watchdog, which cannot wait for itself.
	if (previousWatchdog.get_id() == std::this_thread::get_id())
		previousWatchdog.detach();
	else if (previousWatchdog.joinable())
		previousWatchdog.join();
}

bool ExternalActionGate::IsGateActive()
{
	GateState& state = GetState();
	std::scoped_lock lock(state.Mutex);
	return state.Active;
}

bool ExternalActionGate::IsWatchdogTimedOut()
{
	GateState& state = GetState();
	std::scoped_lock lock(state.Mutex);
	return state.TimedOut;
}

void ExternalActionGate::SignalActionReady()
{
	GateState& state = GetState();
	std::scoped_lock lock(state.Mutex);
	if (!state.Active)
		return;
	++state.PendingActions;
	state.LastAction = Clock::now();
	state.Changed.notify_all();
}

bool ExternalActionGate::WaitForActionAvailable(std::chrono::milliseconds timeout)
{
	GateState& state = GetState();
	std::unique_lock lock(state.Mutex);
	return state.Changed.wait_for(lock, timeout, [&state] { return !state.Active || state.PendingActions > 0; });
}

bool ExternalActionGate::WaitForAction(std::chrono::milliseconds timeout)
{
	GateState& state = GetState();
	std::unique_lock lock(state.Mutex);
	if (!state.Changed.wait_for(lock, timeout, [&state] { return !state.Active || state.PendingActions > 0; }))
		return false;
	if (state.Active)
		--state.PendingActions;
	return true;
}

void ExternalActionGate::SetTimeoutSeconds(float seconds)
{
	GateState& state = GetState();
	std::scoped_lock lock(state.Mutex);
	state.TimeoutSeconds = std::max(seconds, 1.0f);
}

float ExternalActionGate::GetTimeoutSeconds()
{
	GateState& state = GetState();
	std::scoped_lock lock(state.Mutex);
	return state.TimeoutSeconds;
}

void ExternalActionGate::SetWarningThresholdSeconds(float seconds)
{
	GateState& state = GetState();
	std::scoped_lock lock(state.Mutex);
	state.WarningThresholdSeconds = std::max(seconds, 0.0f);
}

float ExternalActionGate::GetWarningThresholdSeconds()
{
	GateState& state = GetState();
	std::scoped_lock lock(state.Mutex);
	return state.WarningThresholdSeconds;
}

float ExternalActionGate::GetSecondsWithoutAction()
{
	GateState& state = GetState();
	std::scoped_lock lock(state.Mutex);
	return state.Active ? SecondsSince(state.LastAction) : 0.0f;
}

bool ExternalActionGate::IsPastWarningThreshold()
{
	GateState& state = GetState();
	std::scoped_lock lock(state.Mutex);
	return state.Active && SecondsSince(state.LastAction) > state.WarningThresholdSeconds;
}

void ExternalActionGate::SetWatchdogTimeoutCallback(std::function<void()> callback)
{
	GateState& state = GetState();
	std::scoped_lock lock(state.Mutex);
	state.OnTimeout = std::move(callback);
}

} // namespace Vorna
