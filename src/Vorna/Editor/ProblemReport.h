#pragma once

#include "Vorna/CrashReporter/CrashReportingConfig.h"

#include <filesystem>
#include <string>
#include <string_view>

namespace Vorna {

// A crash, hang or user-requested problem report turned into a prefilled new-issue form of the
// project's issue tracker (the address of the editor application settings). Pure text builders
// first, then the handler that opens the form. Any thread.

// "Crash", "Hang", or "Help > Report Problem" for every other mode.
std::string_view ProblemReportReason(ReportMode mode);
// "<reason>: " for a crash or hang, then the description's first line cut to 80 bytes, with "..."
// when the description has more lines or the line was longer.
std::string ProblemReportTitle(std::string_view description, ReportMode mode);
// The issue body: the drop hint with the report path between two lines of 25 arrows, the user's
// description when there is one, and the reason.
std::string ProblemReportBody(const std::filesystem::path& reportPath, std::string_view description, ReportMode mode);
// "<CPU>; <GPU>", or whichever of the two is not empty.
std::string HardwareText(std::string_view cpu, std::string_view gpu);
// The same for this machine.
std::string HardwareText();
// The form's address with template, title, version, os, hardware and description, kept below
// MaxIssueUrlBytes by cutting the user's description (marked with "…").
std::string BuildProblemReportUrl(const std::filesystem::path& reportPath, std::string_view description, ReportMode mode);
// The plain form's address with template, version, os and hardware.
std::string BuildBugReportUrl();

// The report callback of the crash-reporting configuration: opens the form in the browser, waits a
// second so that the browser comes up first, then shows the report file in the file manager.
// Blocks the calling thread for that second.
void OpenProblemReport(const std::filesystem::path& reportPath, std::string_view description, ReportMode mode);

inline constexpr std::string_view ProductVersionLine = "Pindo Engine 2026.1 (Linux Dist)";
inline constexpr std::string_view IssueTemplate = "bug.yml";
inline constexpr size_t TitleLimitBytes = 80;
// Code hosts refuse longer addresses.
inline constexpr size_t MaxIssueUrlBytes = 8000;

} // namespace Vorna
