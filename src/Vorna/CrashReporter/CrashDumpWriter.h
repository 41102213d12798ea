#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

namespace Vorna {

// Where and under which names the crash dump writer keeps its dumps.
struct CrashDumpWriterSpecification
{
	// The dump database: dumps are written in "new" and renamed into "pending" once complete.
	std::filesystem::path DatabaseFolder;
	std::string ProductName;
	std::string Version = "2026.1";
	// How long a requested dump waits for each thread to report its stack, in milliseconds.
	int32_t StackTimeoutMs = 1000;
};

// Writes this process's crash dumps (format: docs/CrashDumpFormat.md) into a dump database.
//
// Fatal signals (SIGSEGV, SIGABRT, SIGBUS, SIGFPE, SIGILL, SIGTRAP) write one dump from inside the
// handler, on an alternate signal stack so that a stack overflow is caught too, and then end the
// process by the same signal. SIGUSR1 and RequestDump only wake the dump thread, which writes a
// dump of every thread's stack outside signal context while the program goes on.
//
// The fatal path never symbolizes: the dying process may be too broken for that. DumpSymbolizer
// does it in another process.
class CrashDumpWriter
{
public:
	// Creates the database folders, reads the module map, installs the handlers, gives the calling
	// thread and every engine Thread started later an alternate signal stack, and starts the dump
	// thread. Once per process, main thread, before other threads are started. False (logged)
	// when the database cannot be made or it was installed already.
	static bool Install(const CrashDumpWriterSpecification& specification);
	static bool IsInstalled();

	// Wakes the dump thread to write a dump, as SIGUSR1 does. Any thread; async-signal-safe.
	static void RequestDump();
	// Writes a dump of every thread from the calling thread, which must not be a signal handler.
	// Each other thread reports its own stack within the time limit or is listed without one.
	// Returns the finished dump's path in "pending"; empty (logged) on failure.
	static std::filesystem::path WriteDump();

	// Gives the calling thread an alternate signal stack of its own, freed when the thread ends.
	// Engine Threads call it at start once the writer is installed.
	static void PrepareThread();
};

} // namespace Vorna
