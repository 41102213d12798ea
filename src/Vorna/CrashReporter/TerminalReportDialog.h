#pragma once

#include "Vorna/CrashReporter/ReportDialogFrontEnd.h"

#include <iosfwd>

namespace Vorna {

// The report dialog as a form on a terminal: the texts and the numbered groups, then one command
// a line ("d" describe, a group's number ticks or clears it, "c" consent, "a" another capture,
// "r" report, "x" dismiss). The end of the input closes the dialog as a window's close button does.
class TerminalReportDialog : public ReportDialogFrontEnd
{
public:
	TerminalReportDialog(std::istream& in, std::ostream& out) : m_In(in), m_Out(out) {}

	std::string_view Name() const override { return "terminal"; }
	bool Run(ReportDialogModel& model) override;

private:
	void ShowForm(const ReportDialogModel& model) const;
	void ReadDescription(ReportDialogModel& model);

	std::istream& m_In;
	std::ostream& m_Out;
};

} // namespace Vorna
