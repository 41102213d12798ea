#pragma once

#include "Vorna/CrashReporter/CrashReportingConfig.h"

namespace Vorna {

// The supervised program's side of crash reporting: it starts the crash handler, captures dumps
// and tells the supervisor that it is alive and when it ends normally. One per process.
// Until crash supervision exists every operation does nothing. Main thread.
class CrashReporterClient
{
public:
	// The process's client, created on first use and destroyed at process exit.
	static CrashReporterClient& Get();

	// Starts the crash handler with the configuration's database and annotations.
	void InitReporter(const CrashReportingConfig& config);
	// Takes over the supervisor's pipes and installs the dump handlers.
	void InitDumpCapture();
	// Tells the supervisor that the program still runs; called every frame.
	void SendHeartbeat();
	// Tells the supervisor that the program is ending normally.
	void NotifyShuttingDown();

	// The client while it exists; null before Get and after process exit.
	static inline CrashReporterClient* s_Current = nullptr;

private:
	CrashReporterClient();
	~CrashReporterClient();
};

} // namespace Vorna
