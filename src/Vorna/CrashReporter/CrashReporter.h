#pragma once

#include "Vorna/CrashReporter/ChildProcess.h"
#include "Vorna/CrashReporter/CrashReport.h"
#include "Vorna/CrashReporter/CrashReportingConfig.h"
#include "Vorna/CrashReporter/CrashpadDatabase.h"
#include "Vorna/CrashReporter/HangWatch.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Vorna {

// The crash supervisor: watches the supervised program over its pipes, captures its windows and
// dumps, shows the report dialog and ends with the program's exit status (1 after a crash or a
// sent hang report). The one reaper of the child. Single-threaded, one per supervisor process.
class CrashReporter
{
public:
	CrashReporter(CrashReportingConfig config, SupervisedChild child, CrashpadDatabase database);

	// The supervisor loop; every way out ends the process.
	[[noreturn]] void Run();

	// Writes "[crash-reporter] <message>" to standard error in one write.
	static void Log(std::string_view message);

private:
	void ReadEvents();
	void Record(char byte);
	[[noreturn]] void HandleCrashNotify();
	void HandleDumpRequest();
	void CheckHeartbeat();
	[[noreturn]] void HandleChildDeath(const ChildProcess::ExitInfo& exit);
	void ForwardPendingSignal();
	[[noreturn]] void Exit(int code);

	ReportMode ShowDialog(ReportMode mode, int32_t signal, const std::string& dumpPath, std::vector<Attachment> attachments);
	std::vector<Attachment> CaptureScreenshotAndDump(const Capture& capture, const std::string& screenshotGroup, const std::string& dumpGroup);
	void TriggerDumpThenWait();

	CrashReportingConfig m_Config;
	SupervisedChild m_Child;
	CrashpadDatabase m_Database;
	std::vector<Capture> m_Captures;
	uint64_t m_KnownPendingCount = 0;
	uint64_t m_CaptureCounter = 0;
	HangWatch m_Hang;
	bool m_DumpRequested = false;
	bool m_CrashNotified = false;
	bool m_CrashDialogShown = false;
	std::optional<ChildProcess::ExitInfo> m_ExitInfo;
};

} // namespace Vorna
