#include "Vorna/CrashReporter/TerminalReportDialog.h"

#include "Vorna/CrashReporter/ReportDialogModel.h"
#include "Vorna/Utilities/StringUtils.h"

#include <charconv>
#include <chrono>
#include <istream>
#include <ostream>
#include <string>

namespace Vorna {

namespace {

constexpr auto DumpWait = std::chrono::seconds(10);

} // namespace

void TerminalReportDialog::ShowForm(const ReportDialogModel& model) const
{
	m_Out << "\n" << model.Headline() << "\n\n" << model.Body() << "\n";
	if (const std::string question = model.Question(); !question.empty())
		m_Out << question << "\n";
	m_Out << "Description: " << (model.GetDescription().empty() ? "(none)" : model.GetDescription()) << "\n\n";
	m_Out << ReportDialogModel::AttachedFilesHeading << "\n";
	if (model.IsWaitingForDump())
		m_Out << ReportDialogModel::WaitingText << "\n";
	const std::vector<ReportDialogGroup> groups = model.Groups();
	for (size_t i = 0; i < groups.size(); i++)
	{
		const ReportDialogGroup& group = groups[i];
		m_Out << "  " << i + 1 << ". [" << (group.Included ? 'x' : ' ') << "] " << group.Name << "  ("
			  << Utils::BytesToString(group.TotalSize) << ")";
		if (group.CanView)
			m_Out << "  " << model.GetAttachments()[group.Indices.front()].SourcePath;
		m_Out << "\n";
		if (group.ShowScreenshotHint)
			m_Out << "     " << ReportDialogModel::ScreenshotHint << "\n";
	}
	if (!groups.empty())
		m_Out << model.TotalText() << "\n";
	m_Out << "\n[" << (model.GetConsent() ? 'x' : ' ') << "] " << ReportDialogModel::ConsentText << "\n";
	if (const std::string hint = model.Hint(); !hint.empty())
		m_Out << hint << "\n";
	m_Out << "\nd: describe, ";
	if (!groups.empty())
		m_Out << "1-" << groups.size() << ": tick or clear a group, ";
	m_Out << "c: consent, ";
	if (model.CanAddCapture())
		m_Out << "a: " << ReportDialogModel::CaptureButton << ", ";
	m_Out << "r: " << ReportDialogModel::ReportButton << (model.CanReport() ? "" : " (needs a description and consent)") << ", x: "
		  << ReportDialogModel::DismissButton << "\n> " << std::flush;
}

void TerminalReportDialog::ReadDescription(ReportDialogModel& model)
{
	m_Out << "Describe it; an empty line ends the text.\n" << std::flush;
	std::string text;
	for (std::string line; std::getline(m_In, line) && !line.empty();)
		text += (text.empty() ? "" : "\n") + line;
	model.SetDescription(text);
}

bool TerminalReportDialog::Run(ReportDialogModel& model)
{
	if (model.IsWaitingForDump())
	{
		m_Out << ReportDialogModel::WaitingText << "\n" << std::flush;
		model.WaitForDump(DumpWait);
	}
	while (!model.IsFinished())
	{
		ShowForm(model);
		std::string command;
		if (!std::getline(m_In, command))
		{
			model.Close();
			break;
		}
		size_t number = 0;
		const auto [end, error] = std::from_chars(command.data(), command.data() + command.size(), number);
		const std::vector<ReportDialogGroup> groups = model.Groups();
		if (error == std::errc() && end == command.data() + command.size())
		{
			if (number >= 1 && number <= groups.size())
				model.SetGroupIncluded(groups[number - 1].Name, !groups[number - 1].Included);
		}
		else if (command == "d")
			ReadDescription(model);
		else if (command == "c")
			model.SetConsent(!model.GetConsent());
		else if (command == "a" && model.CanAddCapture())
			model.AddAnotherCapture();
		else if (command == "r")
		{
			if (model.Report())
				m_Out << "Report written: " << model.GetReportPath().string() << "\n" << std::flush;
		}
		else if (command == "x")
			model.Dismiss();
	}
	return true;
}

} // namespace Vorna
