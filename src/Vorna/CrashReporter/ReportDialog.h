#pragma once

#include "Vorna/CrashReporter/CrashReport.h"
#include "Vorna/CrashReporter/CrashReportingConfig.h"
#include "Vorna/CrashReporter/CrashpadDatabase.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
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
	std::function<void()> RequestDump; // asks the supervisor for a dump of the running child and waits
	std::function<void()> KillChild;   // the supervisor ends and reaps the child; nobody else signals it
	// Takes a picture of the child's windows for a capture; CaptureScreenshotAttachment when empty.
	std::function<std::optional<Attachment>(const std::string& path, const std::string& group, const std::string& reason, int64_t pid)>
		CaptureScreenshot;
	// The log files offered; the temporary storage's "Logs" folder when empty.
	std::filesystem::path LogsFolder;
};

// Runs the report dialog to its end and returns the mode it hands back: its own mode when the
// report was made, Manual when dismissed, the mode when its window was closed. The front end is
// the script named by VORNA_CRASH_DIALOG_SCRIPT when set, else zenity on a display, else a form on
// the terminal when standard input is one. With none of them nothing is shown and nothing blocks:
// one line names the dump and the result is Manual. One summary line per dialog on standard error.
ReportMode RunReportDialog(ReportDialogRequest request);

} // namespace Vorna
