#pragma once

#include <string_view>

namespace Vorna {

class ReportDialogModel;

// One way of showing the report dialog to the user. Supervisor's main thread.
class ReportDialogFrontEnd
{
public:
	virtual ~ReportDialogFrontEnd() = default;

	// A short name for the supervisor's log line ("zenity", "terminal", "script").
	virtual std::string_view Name() const = 0;
	// Shows the dialog and passes the user's answers to the model until it is finished. False when
	// this front end cannot be shown here (no program, no display, no script); the model is then
	// left unfinished for the next one.
	virtual bool Run(ReportDialogModel& model) = 0;
};

} // namespace Vorna
