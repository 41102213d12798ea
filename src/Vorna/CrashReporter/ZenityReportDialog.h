#pragma once

#include "Vorna/CrashReporter/ReportDialogFrontEnd.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Vorna {

// The report dialog through zenity on the desktop: the texts and the groups in a check list (with
// "Add Another Capture" for problem and hang reports), then the description in an editable text
// box whose consent check box enables "Open GitHub Issue"; "Dismiss" on both.
class ZenityReportDialog : public ReportDialogFrontEnd
{
public:
	std::string_view Name() const override { return "zenity"; }
	// False when zenity cannot be started or cannot open its window.
	bool Run(ReportDialogModel& model) override;

	struct Answer
	{
		int32_t ExitCode = -1; // zenity's: 0 OK, 1 cancel, closed or the extra button
		std::string Output;    // its standard output
	};
	// Runs zenity with these arguments and `input` on its standard input; its own warnings are dropped.
	static Answer Ask(const std::vector<std::string>& arguments, const std::string& input = {});
};

} // namespace Vorna
