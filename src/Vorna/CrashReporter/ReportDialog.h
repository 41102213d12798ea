#pragma once

#include "Vorna/CrashReporter/CrashReport.h"
#include "Vorna/CrashReporter/CrashReportingConfig.h"
#include "Vorna/CrashReporter/CrashpadDatabase.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace Vorna {

// Everything the report dialog is opened with.
struct ReportDialogRequest
{
	CrashReportingConfig Config;
	ReportMode Mode = ReportMode::Crash;
	int32_t Signal = 0;
	std::string DumpPath;
	int64_t ChildPid = -1;
	std::vector<Attachment> Attachments;
	std::vector<Capture> Captures;
	const CrashpadDatabase* Database = nullptr;
	uint64_t KnownPendingCount = 0;
	uint64_t CaptureCounter = 0;
	std::function<void()> RequestDump; // asks the supervisor for a dump of the running child
};

// Runs the report dialog to its end and returns the mode it hands back: its own mode when the
// report was made, Manual when dismissed. With no front end available (no display, terminal or
// script) nothing is shown: one line names the dump and the result is Manual.
ReportMode RunReportDialog(ReportDialogRequest request);

} // namespace Vorna
