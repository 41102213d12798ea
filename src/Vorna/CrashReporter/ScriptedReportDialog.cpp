#include "Vorna/CrashReporter/ScriptedReportDialog.h"

#include "Vorna/CrashReporter/CrashReporter.h"
#include "Vorna/CrashReporter/ReportDialogModel.h"

#include <charconv>
#include <fmt/format.h>
#include <fstream>
#include <string>
#include <vector>

namespace Vorna {

namespace {

std::string Unescape(std::string_view text)
{
	std::string result;
	for (size_t i = 0; i < text.size(); i++)
	{
		if (text[i] == '\\' && i + 1 < text.size() && text[i + 1] == 'n')
		{
			result.push_back('\n');
			i++;
		}
		else
			result.push_back(text[i]);
	}
	return result;
}

} // namespace

bool ScriptedReportDialog::Run(ReportDialogModel& model)
{
	std::ifstream file(m_Script);
	if (!file)
	{
		CrashReporter::Log(fmt::format("cannot read the dialog script {}", m_Script.string()));
		return false;
	}

	std::vector<std::string> lines;
	uint32_t waitSeconds = 10;
	for (std::string line; std::getline(file, line);)
	{
		lines.push_back(line);
		if (line.starts_with("wait "))
			std::from_chars(line.data() + 5, line.data() + line.size(), waitSeconds);
	}
	// The answers are given to the dialog as the user would see it: with the dump once it is there.
	if (model.IsWaitingForDump())
		model.WaitForDump(std::chrono::seconds(waitSeconds));

	std::string answer = "dismiss";
	for (size_t number = 1; number <= lines.size(); number++)
	{
		const std::string& line = lines[number - 1];
		if (line.empty() || line.front() == '#' || line.starts_with("wait "))
			continue;
		const size_t space = line.find(' ');
		const std::string_view word = std::string_view(line).substr(0, space);
		const std::string_view rest = space == std::string::npos ? std::string_view() : std::string_view(line).substr(space + 1);
		if (word == "capture")
			model.AddAnotherCapture();
		else if ((word == "include" || word == "exclude") && model.SetGroupIncluded(rest, word == "include"))
			continue;
		else if (word == "description")
			model.SetDescription(Unescape(rest));
		else if (word == "consent")
			model.SetConsent(rest == "yes");
		else if (word == "answer" && (rest == "report" || rest == "dismiss" || rest == "close"))
			answer = rest;
		else
			CrashReporter::Log(fmt::format("dialog script {} line {} not understood: {}", m_Script.string(), number, line));
	}

	if (answer == "report" && !model.Report())
	{
		CrashReporter::Log("dialog script answers report, but the button is disabled without a description and consent; dismissed");
		model.Dismiss();
	}
	else if (answer == "dismiss")
		model.Dismiss();
	else if (answer == "close")
		model.Close();
	return true;
}

} // namespace Vorna
