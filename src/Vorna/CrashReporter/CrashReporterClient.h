#pragma once

#include "Vorna/CrashReporter/CrashReportingConfig.h"

#include <chrono>
#include <memory>

namespace Vorna {

// The supervised program's side of crash reporting: it installs the crash dump writer, adopts the
// supervisor's pipes and tells the supervisor about crashes, report requests, that it is alive and
// when it ends normally; a 'T' from the supervisor writes a dump and is answered with 'A'.
// Without a supervisor everything but the pipe traffic still works. One per process; main thread,
// except that the fatal handler and the dump-trigger thread write too (single bytes, no lock).
class CrashReporterClient
{
public:
	// The process's client, created on first use. Its state is deliberately never freed: the
	// dump-trigger thread and late signal handlers may still use it while the process ends.
	static CrashReporterClient& Get();

	// Makes the dump database's folders and installs the crash dump writer over them. Failures are
	// logged and leave the program running without dumps.
	void InitReporter(const CrashReportingConfig& config);
	// Adopts the handed-over pipe ends, ignores SIGPIPE, lets the fatal handler tell the supervisor
	// and starts the dump-trigger thread when there is a control pipe.
	void InitDumpCapture();

	// Writes 'H' at most once a second (the first call writes at once). A failed write drops the
	// pipe, so IsActive turns false.
	void SendHeartbeat();
	void SendHeartbeat(std::chrono::steady_clock::time_point now);
	// Asks the supervisor for a problem report ('D'); true when the byte was written.
	bool RequestDumpCapture();
	// Tells the supervisor that the program ends normally ('Q'); true when the byte was written.
	bool NotifyShuttingDown();
	// Whether a supervisor is listening.
	bool IsActive() const;

	// The client while it exists; null before Get.
	static inline CrashReporterClient* s_Current = nullptr;

	struct Impl;

private:
	CrashReporterClient();
	~CrashReporterClient();

	Impl* m_Impl = nullptr; // never freed, see Get
	std::chrono::steady_clock::time_point m_LastHeartbeatSent {};
	bool m_HeartbeatSentOnce = false;
};

} // namespace Vorna
