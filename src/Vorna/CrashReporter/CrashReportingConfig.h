#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

namespace Vorna {

// Why the report dialog was shown.
enum class ReportMode : int
{
	Crash = 0,         // the program crashed
	RequestedDump = 1, // the user asked for a dump of the running program
	Hang = 2           // the program stopped answering
};

// How a program is supervised for crashes and how its reports are made. Copied by value.
struct CrashReportingConfig
{
	using ReportCallbackFn = std::function<void(const std::filesystem::path& reportPath, std::string_view description, ReportMode mode)>;

	std::filesystem::path DataFolder;           // the crash database and report folders live below it
	std::string ProductName;                    // sent with every dump
	std::string DisplayName;                    // named in the report dialog's sentences
	std::filesystem::path CrashHandlerExecutable;
	bool HangDetection = true;                  // the supervisor watches the program's heartbeats
	ReportCallbackFn ReportCallback;            // turns a finished report into something the user can send

	std::filesystem::path CrashpadDir() const { return DataFolder / "Crashpad"; }
	std::filesystem::path ReportsDir() const { return DataFolder / "CrashReports"; }
};

} // namespace Vorna
