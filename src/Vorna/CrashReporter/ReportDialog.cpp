#include "Vorna/CrashReporter/ReportDialog.h"

#include "Vorna/CrashReporter/CrashReporter.h"
#include "Vorna/CrashReporter/ReportDialogModel.h"
#include "Vorna/CrashReporter/ScriptedReportDialog.h"
#include "Vorna/CrashReporter/TerminalReportDialog.h"
#include "Vorna/CrashReporter/ZenityReportDialog.h"
#include "Vorna/Platform/Platform.h"

#include <fmt/format.h>
#include <iostream>
#include <memory>
#include <unistd.h>

namespace Vorna {

namespace {

// A headless run never blocks on a dialog, but a crash the program announced still gets its dump.
constexpr auto HeadlessDumpWait = std::chrono::seconds(5);

const char* ModeName(ReportMode mode)
{
	switch (mode)
	{
	case ReportMode::Crash: return "Crash";
	case ReportMode::Manual: return "Manual";
	case ReportMode::Hang: return "Hang";
	}
	return "Crash";
}

std::vector<std::unique_ptr<ReportDialogFrontEnd>> AvailableFrontEnds()
{
	std::vector<std::unique_ptr<ReportDialogFrontEnd>> frontEnds;
	if (const std::string script = Platform::GetEnvironmentVariable("VORNA_CRASH_DIALOG_SCRIPT"); !script.empty())
	{
		// A scripted run answers from its file only: it must never wait for a person.
		frontEnds.push_back(std::make_unique<ScriptedReportDialog>(script));
		return frontEnds;
	}
	if (Platform::IsDisplayReachable())
		frontEnds.push_back(std::make_unique<ZenityReportDialog>());
	if (::isatty(STDIN_FILENO))
		frontEnds.push_back(std::make_unique<TerminalReportDialog>(std::cin, std::cerr));
	return frontEnds;
}

std::string GroupList(const ReportDialogModel& model)
{
	std::string list;
	for (const ReportDialogGroup& group : model.Groups())
		list += fmt::format("{}[{}] {}", list.empty() ? "" : ", ", group.Included ? 'x' : ' ', group.Name);
	return list.empty() ? "none" : list;
}

} // namespace

ReportMode RunReportDialog(ReportDialogRequest request)
{
	ReportDialogModel model(std::move(request));
	for (const std::unique_ptr<ReportDialogFrontEnd>& frontEnd : AvailableFrontEnds())
	{
		if (!frontEnd->Run(model))
			continue;
		std::string line = fmt::format("report dialog ({}): {}, signal {}, groups: {}; outcome {}", frontEnd->Name(), ModeName(model.GetMode()),
			model.GetSignal(), GroupList(model), ModeName(model.GetResult()));
		if (!model.GetReportPath().empty())
			line += ", report " + model.GetReportPath().string();
		CrashReporter::Log(line);
		return model.GetResult();
	}

	if (model.IsWaitingForDump())
		model.WaitForDump(HeadlessDumpWait);
	const std::string dump = model.GetDumpPath();
	CrashReporter::Log(fmt::format("no report dialog available; {} report not made, dump: {}, attachments: {}", ModeName(model.GetMode()),
		dump.empty() ? std::string("none") : dump, GroupList(model)));
	return ReportMode::Manual;
}

} // namespace Vorna
