#include "Vorna/CrashReporter/CrashReporterClient.h"

namespace Vorna {

CrashReporterClient& CrashReporterClient::Get()
{
	static CrashReporterClient s_Client;
	return s_Client;
}

CrashReporterClient::CrashReporterClient()
{
	s_Current = this;
}

CrashReporterClient::~CrashReporterClient()
{
	s_Current = nullptr;
}

// Without a supervisor there is no handler to start, no pipe to adopt and nobody to tell.
void CrashReporterClient::InitReporter(const CrashReportingConfig&) {}
void CrashReporterClient::InitDumpCapture() {}
void CrashReporterClient::SendHeartbeat() {}
void CrashReporterClient::NotifyShuttingDown() {}

} // namespace Vorna
