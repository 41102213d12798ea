#pragma once

#include "Vorna/CrashReporter/OsHandle.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

namespace Vorna {

// The two ends of one pipe. Destroying it closes both.
struct PipePair
{
	OsHandle Read;
	OsHandle Write;
};

// A new pipe, both ends close-on-exec; empty when the system refused.
std::optional<PipePair> MakeInheritablePipe();

// Hands a descriptor to the programs this process starts next: clears its close-on-exec flag and
// sets the environment variable `name` to its decimal number. An empty handle only sets nothing.
void PublishHandleToEnv(const std::string& name, const OsHandle& handle);

// Takes over a descriptor handed over by PublishHandleToEnv. The variable is removed from the
// environment whenever it was set. Only plain decimal digits naming a descriptor number name a
// handle; anything else (a sign, letters, trailing text, an overflow) gives nothing rather than a
// guess such as standard input. The adopted descriptor becomes close-on-exec, so the programs this
// process starts in turn never inherit it.
std::optional<OsHandle> AdoptInheritedHandleFromEnv(const std::string& name);

// A pipe used as a one-shot signal between two processes. A process may hold only the read end.
class Wakeup
{
public:
	Wakeup() = default;
	Wakeup(OsHandle readEnd, OsHandle writeEnd) : m_ReadEnd(std::move(readEnd)), m_WriteEnd(std::move(writeEnd)) {}

	// A wake-up over a new pipe, both ends close-on-exec; empty when the system refused.
	static std::optional<Wakeup> MakeInheritable();

	// Writes one byte when both ends are valid. Async-signal-safe.
	void Signal() const;
	// Waits up to `timeoutMs` for a signal and consumes it. False at once without a read end, and
	// false when the time ran out. Async-signal-safe.
	bool Wait(int32_t timeoutMs) const;

	OsHandle& ReadEnd() { return m_ReadEnd; }
	OsHandle& WriteEnd() { return m_WriteEnd; }

private:
	OsHandle m_ReadEnd;
	OsHandle m_WriteEnd;
};

// A view of a handle as the write end of a pipe.
class PipeWriter
{
public:
	explicit PipeWriter(const OsHandle& handle) : m_Handle(handle) {}
	// One write. True only when the handle is valid and every byte was written. Async-signal-safe.
	bool WriteRaw(const void* data, size_t size) const;

private:
	const OsHandle& m_Handle;
};

// Owns the read end of a pipe, switched to non-blocking reads.
class PipeReader
{
public:
	PipeReader() = default;
	explicit PipeReader(OsHandle handle);

	bool IsValid() const { return m_Handle.IsValid(); }
	// The descriptor, for poll.
	const OsHandle& WaitHandle() const { return m_Handle; }
	// One read that never blocks. Returns the count; 0 when nothing is there right now, at the end
	// of the pipe, on an error or when empty.
	size_t Read(void* buffer, size_t size) const;

private:
	OsHandle m_Handle;
};

} // namespace Vorna
