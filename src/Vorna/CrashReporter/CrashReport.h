#pragma once

#include "Vorna/CrashReporter/CrashReportingConfig.h"

#include <cstdint>
#include <ctime>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Vorna {

// One file offered for a crash report. Plain value.
struct Attachment
{
	std::string FileName;               // name of the copy inside the report folder
	std::string SourcePath;             // where the file lies now
	uint64_t Size = 0;                  // bytes, when the record was made
	bool RemoveSourceAfterCopy = false; // the source is deleted once copied into a report
	std::string Subfolder;              // folder inside the report receiving the copy; empty: the report folder
	std::string DisplayGroup;           // label the report dialog groups attachments under
	std::string Reason;                 // written for it in CrashInfo.yaml
	bool Include = false;               // the file goes into the report
	bool RedactSecrets = false;         // text copies get secret values replaced (logs and settings)
};

// One capture event listed in a report.
struct Capture
{
	std::string Name;   // identifier, and the stem of its screenshot and dump file names
	std::string Time;   // local time, "%Y-%m-%d %H:%M:%S"
	std::string Reason; // "Crash", "Manual" or "Hang"
};

// The name of a Linux signal number among those a crash report can name; "Unknown" for others.
const char* SignalName(int32_t signal);

// The time formatted by an strftime pattern.
std::string FormatTimestamp(const std::tm& time, const char* pattern);

// A capture named "capture-<kind>-<%Y%m%d-%H%M%S>" at the given local time (now by default).
Capture MakeCapture(std::string_view kind, std::string_view reason);
Capture MakeCapture(std::string_view kind, std::string_view reason, const std::tm& localTime);

// Captures the process's window (else the screen) into `imagePath` and offers the picture for a
// report, to be deleted once copied. Empty when no picture could be taken.
std::optional<Attachment> CaptureScreenshotAttachment(const std::string& imagePath, const std::string& displayGroup,
	const std::string& reason, int64_t pid);

// What CreateReport takes from the running process; tests set it by hand.
struct ReportContext
{
	std::tm LocalTime {};                  // stamps the folder name and "Timestamp"
	std::filesystem::path VersionFile;     // "Version.txt"; its first line overrides the version
	std::vector<std::string> CommandLine;  // the process's arguments, program first
};

// The context of a report made now by this process: the local time, "Data/Version.txt" beside the
// executable and the process's own command line.
ReportContext CurrentReportContext();

// The arguments joined by spaces, with the query of any address ("scheme://...?...") replaced by
// "?<redacted>": tokens and codes travel there and a report is meant to be sent to others.
std::string FormatReportCommandLine(const std::vector<std::string>& arguments);

// The values of keys named like an API key, token, secret or password ("ApiKey: x",
// "\"access_token\": \"x\"", "DB_PASSWORD=x") replaced by "<redacted>"; everything else unchanged.
std::string RedactSecrets(std::string_view text);

// Assembles a report in CrashReports: a folder named "<Crash|Capture>-<product>-<stamp>" (private
// to the user) holding copies of the attachments and CrashInfo.yaml, then zipped. Only regular
// files are copied, symbolic links never followed, text copies of RedactSecrets attachments
// redacted; a source is deleted (when asked) only after a
// good copy. Returns the archive's path, or the folder's when zipping failed (the folder then
// stays). Never throws; failures go to standard error. Supervisor's main thread.
std::filesystem::path CreateReport(const CrashReportingConfig& config, int32_t signal, const std::string& dumpPath,
	const std::vector<Attachment>& attachments, const std::vector<Capture>& captures, const char* description);
std::filesystem::path CreateReport(const CrashReportingConfig& config, int32_t signal, const std::string& dumpPath,
	const std::vector<Attachment>& attachments, const std::vector<Capture>& captures, const char* description,
	const ReportContext& context);

} // namespace Vorna
