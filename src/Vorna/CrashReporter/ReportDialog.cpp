#include "Vorna/CrashReporter/ReportDialog.h"

#include "Vorna/Platform/Platform.h"

#include <chrono>
#include <fmt/format.h>
#include <thread>

namespace Vorna {

namespace {

// A crash dump is written after the crash notice; give the dying program time to finish it.
std::string WaitForDump(const ReportDialogRequest& request)
{
	// Only a crash the program announced itself ('C', signal 0 here) leaves a dump to wait for.
	if (!request.DumpPath.empty() || !request.Database || request.Mode != ReportMode::Crash || request.Signal != 0)
		return request.DumpPath;
	const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
	while (request.Database->GetPendingCount() <= request.KnownPendingCount && std::chrono::steady_clock::now() < deadline)
		std::this_thread::sleep_for(std::chrono::milliseconds(100));
	return request.Database->GetPendingCount() > request.KnownPendingCount ? request.Database->FindLatestDump() : std::string();
}

const char* ModeName(ReportMode mode)
{
	switch (mode)
	{
	case ReportMode::Crash: return "crash";
	case ReportMode::Manual: return "problem";
	case ReportMode::Hang: return "hang";
	}
	return "crash";
}

} // namespace

ReportMode RunReportDialog(ReportDialogRequest request)
{
	// No front end yet: never block, leave the dump in the database for a later report.
	const std::string dump = WaitForDump(request);
	std::string groups;
	for (const Attachment& attachment : request.Attachments)
		groups += (groups.empty() ? "" : ", ") + attachment.DisplayGroup;
	Platform::WriteDebugTrace(fmt::format("[crash-reporter] no report dialog available; {} report not made, dump: {}, attachments: {}\n",
		ModeName(request.Mode), dump.empty() ? std::string("none") : dump, groups.empty() ? std::string("none") : groups));
	return ReportMode::Manual;
}

} // namespace Vorna
