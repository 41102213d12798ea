#pragma once

// The state the crash dump writer shares with its signal handlers. Everything the handlers touch
// is fixed-size and made before they are installed: a handler may neither allocate nor lock.

#include <atomic>
#include <csignal>
#include <cstddef>
#include <cstdint>
#include <sys/types.h>

namespace Vorna::CrashDump {

inline constexpr size_t MaxPath = 1024;
inline constexpr size_t MaxFrames = 128;
inline constexpr size_t MaxThreads = 1024;
inline constexpr size_t ModuleMapBytes = 256 * 1024;

// Why a dump was written.
enum class DumpKind : int
{
	Crash,
	Request
};

// One thread's answer to a stack request.
struct StackSlot
{
	enum : int
	{
		Free = 0,     // not part of the request under way
		Armed = 1,    // asked; the thread has not answered yet
		Busy = 2,     // the thread is unwinding itself into the slot
		Done = 3,     // the frames are there
		Abandoned = 4 // the writer stopped waiting; a late answer is dropped
	};

	std::atomic<pid_t> Tid { 0 };
	std::atomic<int> State { Free };
	uint32_t FrameCount = 0;
	uintptr_t Frames[MaxFrames] {};
};

struct State
{
	char NewFolder[MaxPath] {};     // "<database>/new/"
	char PendingFolder[MaxPath] {}; // "<database>/pending/"
	char Product[128] {};
	char Version[64] {};

	// "Module" lines, read at installation and written as they are into every dump.
	char ModuleMap[ModuleMapBytes] {};
	size_t ModuleMapSize = 0;

	std::atomic<bool> Installed { false };
	std::atomic<bool> FatalTaken { false }; // the first fatal signal writes; later ones wait to die
	std::atomic<uint32_t> Sequence { 0 };   // keeps names of dumps written in one nanosecond apart

	// A supervisor, when there is one: the first fatal signal writes 'C' to NotifyFd and waits up
	// to 2 s for a byte on ScreenshotDoneFd, so the windows are captured before the process dies.
	std::atomic<int> NotifyFd { -1 };
	std::atomic<int> ScreenshotDoneFd { -1 };

	int StackSignal = 0;        // the real-time signal that asks a thread for its stack
	int WakeWriteFd = -1;       // a byte here wakes the dump thread
	StackSlot Slots[MaxThreads];
};

State& GetState();

// One thread of a requested dump: its id, name and the frames it answered with (none when it did
// not answer in time).
struct ThreadStack
{
	pid_t Tid = 0;
	const char* Name = "";
	const uintptr_t* Frames = nullptr;
	uint32_t FrameCount = 0;
};

// The handlers, in the fatal-path unit. All async-signal-safe.
void OnFatalSignal(int signal, siginfo_t* info, void* context);
void OnStackRequest(int signal, siginfo_t* info, void* context);
void OnDumpRequestSignal(int signal);

// Writes a requested dump of the given threads, in new/ and then renamed into pending/. Fills
// `pendingPath` (when not null) with the finished file's path. Returns false when the file could
// not be written; nothing is left in pending/ then. Async-signal-safe, like the fatal path it
// shares its writer with.
bool WriteRequestedDump(const ThreadStack* threads, size_t threadCount, char* pendingPath, size_t pendingPathSize);

// Unwinds the calling thread from here; returns the frame count.
uint32_t UnwindSelf(uintptr_t* frames, uint32_t maxFrames);

} // namespace Vorna::CrashDump
