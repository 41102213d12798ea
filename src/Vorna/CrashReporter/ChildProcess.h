#pragma once

#include "Vorna/CrashReporter/OsHandle.h"
#include "Vorna/CrashReporter/SupervisorPipes.h"

#include <cstdint>
#include <optional>

namespace Vorna {

// A second copy of the running program, started by SpawnSelf, whose end is watched. A child is
// reaped exactly once, by CheckExit or by Kill. Not locked: one owning thread.
class ChildProcess
{
public:
	// How the child ended.
	struct ExitInfo
	{
		bool Crashed = false; // a signal the supervisor did not send or forward ended it
		int32_t Code = 0;     // the signal number when a signal ended it, else the exit status
		bool Signalled = false; // a signal ended it
	};

	ChildProcess() = default;
	ChildProcess(ChildProcess&& other) noexcept;
	ChildProcess& operator=(ChildProcess&& other) noexcept;
	ChildProcess(const ChildProcess&) = delete;
	ChildProcess& operator=(const ChildProcess&) = delete;

	// Starts the running executable again with the same argument vector and the current
	// environment (pipe ends published just before are inherited). A failed exec shows as a child
	// that exits with status 1. On a failed fork the result has pid -1.
	// The child is sent SIGHUP should this process die first (even by SIGKILL).
	static ChildProcess SpawnSelf(int argc, char** argv);

	// How the child ended, once, when it has ended; empty while it runs, after it was reaped and
	// without a child.
	std::optional<ExitInfo> CheckExit();
	// Sends SIGKILL and reaps the child. Does nothing once the child was reaped: its pid may then
	// belong to another process.
	void Kill();

	// Passes on a signal sent to the supervisor (SIGTERM, SIGINT, SIGHUP, SIGUSR1); an end by any
	// signal passed on is a requested end, not a crash. Does nothing once the child was reaped.
	void Forward(int32_t signal);
	// Records a signal the child received from elsewhere (the terminal sends it to the whole process
	// group) as a requested end, without sending it again.
	void NoteRequested(int32_t signal);

	// The child's pid; -1 without a child.
	int64_t GetPid() const { return m_Pid; }
	// The descriptor that becomes readable when the child ends, for poll; -1 where the system has
	// no process descriptors. Then the owner polls CheckExit on a short turn (every 100 ms) instead.
	const OsHandle& GetWatch() const { return m_Watch; }
	bool WasReaped() const { return m_Reaped; }

	// Wraps an already started child of this process; for callers that start it in another way.
	static ChildProcess Adopt(int64_t pid);

private:
	OsHandle m_Watch;
	int64_t m_Pid = -1;
	bool m_KilledBySupervisor = false;
	bool m_Reaped = false;
	uint64_t m_ForwardedSignals = 0; // one bit per signal number passed on
};

// Everything a supervisor holds of its child, moved as one value.
struct SupervisedChild
{
	ChildProcess Process;
	PipeReader Events;     // the event pipe, from the child
	OsHandle Control;      // write end of the control pipe, to the child
	Wakeup ScreenshotDone; // both ends
};

} // namespace Vorna
