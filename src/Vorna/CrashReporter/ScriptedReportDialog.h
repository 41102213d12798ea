#pragma once

#include "Vorna/CrashReporter/ReportDialogFrontEnd.h"

#include <chrono>
#include <filesystem>

namespace Vorna {

// Answers the report dialog from a file, one instruction a line, for tests and unattended runs:
//   wait <seconds>        how long a crash dialog waits for the dump before answering (default 10)
//   capture               presses "Add Another Capture"
//   include <group>       ticks a group; "exclude <group>" clears it
//   description <text>    the description ("\n" in the text is a line break)
//   consent yes|no
//   answer report|dismiss|close
// Empty lines and lines starting with '#' are skipped; an unknown line is reported and skipped.
// A report the button would refuse (no description or consent) is reported and dismissed.
class ScriptedReportDialog : public ReportDialogFrontEnd
{
public:
	explicit ScriptedReportDialog(std::filesystem::path script) : m_Script(std::move(script)) {}

	std::string_view Name() const override { return "script"; }
	// False when the script cannot be read.
	bool Run(ReportDialogModel& model) override;

private:
	std::filesystem::path m_Script;
};

} // namespace Vorna
