#include "Vorna/CrashReporter/ZenityReportDialog.h"

#include "Vorna/CrashReporter/ReportDialogModel.h"
#include "Vorna/Platform/ProcessHelper.h"
#include "Vorna/Utilities/StringUtils.h"

#include <algorithm>
#include <chrono>
#include <sstream>

namespace Vorna {

namespace {

constexpr auto DumpWait = std::chrono::seconds(10);
constexpr const char* Separator = "\x1f"; // cannot appear in a group name

// zenity's dialog texts are Pango markup.
std::string EscapeMarkup(std::string_view text)
{
	std::string result;
	for (const char c : text)
	{
		switch (c)
		{
		case '&': result += "&amp;"; break;
		case '<': result += "&lt;"; break;
		case '>': result += "&gt;"; break;
		default: result.push_back(c);
		}
	}
	return result;
}

std::string StripFinalNewline(std::string text)
{
	if (!text.empty() && text.back() == '\n')
		text.pop_back();
	return text;
}

// zenity could not show its window: not installed (the shell's 127), no display (its -1, 255).
bool NotShown(const ZenityReportDialog::Answer& answer)
{
	return answer.ExitCode < 0 || answer.ExitCode == 127 || answer.ExitCode == 255;
}

enum class Step
{
	Next,
	Again,
	Dismissed,
	NotShown
};

Step AskForGroups(ReportDialogModel& model, const std::string& title)
{
	const std::vector<ReportDialogGroup> groups = model.Groups();
	std::string text = model.Headline() + "\n\n" + model.Body() + "\n\n" + ReportDialogModel::AttachedFilesHeading;
	if (model.IsWaitingForDump())
		text += "\n" + std::string(ReportDialogModel::WaitingText);
	if (!groups.empty())
		text += "\n" + model.TotalText();
	std::vector<std::string> arguments = { "--list", "--checklist", "--title=" + title, "--text=" + EscapeMarkup(text), "--width=640",
		"--height=480", "--column=Include", "--column=File", "--column=Size", "--separator=" + std::string(Separator),
		"--ok-label=Continue", std::string("--cancel-label=") + ReportDialogModel::DismissButton };
	if (model.CanAddCapture())
		arguments.push_back(std::string("--extra-button=") + ReportDialogModel::CaptureButton);
	for (const ReportDialogGroup& group : groups)
		arguments.insert(arguments.end(), { group.Included ? "TRUE" : "FALSE", group.Name, Utils::BytesToString(group.TotalSize) });

	const ZenityReportDialog::Answer answer = ZenityReportDialog::Ask(arguments);
	if (NotShown(answer))
		return Step::NotShown;
	const std::string output = StripFinalNewline(answer.Output);
	if (answer.ExitCode != 0)
	{
		if (output == ReportDialogModel::CaptureButton)
		{
			model.AddAnotherCapture();
			return Step::Again;
		}
		model.Dismiss();
		return Step::Dismissed;
	}
	std::vector<std::string> ticked;
	std::stringstream selection(output);
	for (std::string name; std::getline(selection, name, Separator[0]);)
		ticked.push_back(name);
	for (const ReportDialogGroup& group : groups)
		model.SetGroupIncluded(group.Name, std::find(ticked.begin(), ticked.end(), group.Name) != ticked.end());
	return Step::Next;
}

Step AskForDescription(ReportDialogModel& model, const std::string& title)
{
	std::string prompt = model.Question().empty() ? model.Headline() : model.Question();
	const std::vector<std::string> arguments = { "--text-info", "--editable", "--title=" + title + " - " + prompt, "--width=640", "--height=480",
		std::string("--checkbox=") + ReportDialogModel::ConsentText, std::string("--ok-label=") + ReportDialogModel::ReportButton,
		std::string("--cancel-label=") + ReportDialogModel::DismissButton };
	const ZenityReportDialog::Answer answer = ZenityReportDialog::Ask(arguments, model.GetDescription());
	if (NotShown(answer))
		return Step::NotShown;
	if (answer.ExitCode != 0)
	{
		model.Dismiss();
		return Step::Dismissed;
	}
	// zenity enables its OK button only once the consent box is ticked.
	model.SetDescription(StripFinalNewline(answer.Output));
	model.SetConsent(true);
	if (model.Report())
		return Step::Next;
	ZenityReportDialog::Ask({ "--warning", "--title=" + title, "--text=" + EscapeMarkup(model.Hint()) });
	return Step::Again;
}

} // namespace

ZenityReportDialog::Answer ZenityReportDialog::Ask(const std::vector<std::string>& arguments, const std::string& input)
{
	// Through the shell only to drop zenity's own warnings from its answer; the arguments travel
	// as "$@", never as shell text.
	ProcessInfo info;
	info.FilePath = "sh";
	info.Arguments = { "-c", "exec zenity \"$@\" 2>/dev/null", "zenity" };
	info.Arguments.insert(info.Arguments.end(), arguments.begin(), arguments.end());
	info.RedirectInput = true;
	info.RedirectOutput = true;
	const UUID process = ProcessHelper::StartProcess(info);
	if (process == 0)
		return {};
	if (!input.empty())
		ProcessHelper::WriteProcess(process, input.data(), input.size());
	ProcessHelper::CloseProcessInput(process);
	const ProcessResult result = ProcessHelper::WaitProcess(process);
	return { result.ExitCode, result.Output };
}

bool ZenityReportDialog::Run(ReportDialogModel& model)
{
	if (model.IsWaitingForDump())
		model.WaitForDump(DumpWait);
	const std::string title = model.Headline();
	bool shownOnce = false;
	while (!model.IsFinished())
	{
		Step step = Step::Again;
		while ((step = AskForGroups(model, title)) == Step::Again)
			shownOnce = true;
		if (step == Step::NotShown)
		{
			if (!shownOnce)
				return false;
			// zenity failing half-way is no answer of the user's: nothing is reported or ended for it.
			model.Dismiss();
			break;
		}
		shownOnce = true;
		if (step == Step::Dismissed)
			break;
		while ((step = AskForDescription(model, title)) == Step::Again)
		{
		}
		if (step == Step::NotShown)
			model.Dismiss();
	}
	return true;
}

} // namespace Vorna
