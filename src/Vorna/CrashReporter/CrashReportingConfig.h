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
	Manual = 1,        // the user asked for a report of the running program
	Hang = 2           // the program stopped answering
};

// How a program is supervised for crashes and how its reports are made. Copied by value.
struct CrashReportingConfig
{
	using ReportCallbackFn = std::function<void(const std::filesystem::path& reportPath, std::string_view description, ReportMode mode)>;

	std::filesystem::path StorageDirectory;     // the crash database and report folders live below it
	std::string ProductName;                    // written into every dump; names the reports
	std::string DisplayName;                    // named in the report dialog's sentences
	std::filesystem::path HandlerPath;          // the program that writes dumps outside the editor, where one is used
	bool HangDetection = true;                  // the supervisor watches the program's heartbeats
	ReportCallbackFn ReportCallback;            // turns a finished report into something the user can send

	// The dump database's folder; not created here.
	std::filesystem::path CrashpadDir() const { return StorageDirectory / "Crashpad"; }
	// The CrashReports folder, created with its missing parents on every call. When it cannot be
	// made the reason goes to standard error (the supervisor has no log of its own) and the path
	// is returned all the same; the writes into it then fail and say so. Never throws.
	std::filesystem::path ReportsDir() const;
};

} // namespace Vorna
