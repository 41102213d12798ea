#include "Vorna/Editor/ProblemReport.h"

#include "Vorna/Editor/EditorApplicationSettings.h"
#include "Vorna/Platform/ProcessHelper.h"
#include "Vorna/Platform/SystemInfo.h"
#include "Vorna/Utilities/FileSystem.h"
#include "Vorna/Utilities/UrlBuilder.h"

#include <chrono>
#include <thread>

namespace Vorna {

namespace {

// 25 times U+25BC and 25 times U+25B2, in UTF-8.
std::string ArrowLine(std::string_view arrow)
{
	std::string line;
	for (int i = 0; i < 25; ++i)
		line += arrow;
	return line;
}

// The longest prefix of at most `bytes` bytes that does not split a UTF-8 sequence.
std::string_view CutAtCharacter(std::string_view text, size_t bytes)
{
	if (bytes >= text.size())
		return text;
	while (bytes > 0 && (static_cast<unsigned char>(text[bytes]) & 0xC0) == 0x80)
		--bytes;
	return text.substr(0, bytes);
}

std::string IssueUrl(std::string_view title, std::string_view body)
{
	return UrlBuilder(EditorApplicationSettings::Get().IssueFormUrl)
		.AddParam("template", IssueTemplate)
		.AddParam("title", title)
		.AddParam("version", ProductVersionLine)
		.AddParam("os", SystemInfo::GetOsVersion())
		.AddParam("hardware", HardwareText())
		.AddParam("description", body)
		.Build();
}

} // namespace

std::string_view ProblemReportReason(ReportMode mode)
{
	switch (mode)
	{
		case ReportMode::Crash: return "Crash";
		case ReportMode::Hang: return "Hang";
		default: return "Help > Report Problem";
	}
}

std::string ProblemReportTitle(std::string_view description, ReportMode mode)
{
	std::string title;
	if (mode == ReportMode::Crash || mode == ReportMode::Hang)
		title = std::string(ProblemReportReason(mode)) + ": ";
	if (description.empty())
		return title;
	const size_t lineFeed = description.find('\n');
	const std::string_view firstLine = description.substr(0, lineFeed);
	title += firstLine.substr(0, TitleLimitBytes);
	if (lineFeed != std::string_view::npos || firstLine.size() > TitleLimitBytes)
		title += "...";
	return title;
}

std::string ProblemReportBody(const std::filesystem::path& reportPath, std::string_view description, ReportMode mode)
{
	std::string body = ArrowLine("\u25BC");
	body += "\n\nPlease drag and drop the report file into this issue:\n\n`";
	body += reportPath.string();
	body += "`\n\n";
	body += ArrowLine("\u25B2");
	body += "\n\n";
	if (!description.empty())
	{
		body += "**User description:**\n";
		body += description;
		body += "\n\n";
	}
	body += "**Report reason:** ";
	body += ProblemReportReason(mode);
	return body;
}

std::string HardwareText(std::string_view cpu, std::string_view gpu)
{
	if (!cpu.empty() && !gpu.empty())
		return std::string(cpu) + "; " + std::string(gpu);
	return std::string(cpu.empty() ? gpu : cpu);
}

std::string HardwareText()
{
	return HardwareText(SystemInfo::GetCpuName(), SystemInfo::GetGpuName());
}

std::string BuildProblemReportUrl(const std::filesystem::path& reportPath, std::string_view description, ReportMode mode)
{
	const std::string title = ProblemReportTitle(description, mode);
	std::string url = IssueUrl(title, ProblemReportBody(reportPath, description, mode));
	if (url.size() < MaxIssueUrlBytes)
		return url;

	// The longest cut of the description whose address still fits; the title keeps its own rule.
	size_t fits = 0;
	size_t tooLong = description.size();
	std::string best = IssueUrl(title, ProblemReportBody(reportPath, "\u2026", mode));
	while (tooLong - fits > 1)
	{
		const size_t middle = fits + (tooLong - fits) / 2;
		std::string candidate = IssueUrl(title, ProblemReportBody(reportPath, std::string(CutAtCharacter(description, middle)) + "\u2026", mode));
		if (candidate.size() < MaxIssueUrlBytes)
		{
			fits = middle;
			best = std::move(candidate);
		}
		else
		{
			tooLong = middle;
		}
	}
	return best;
}

std::string BuildBugReportUrl()
{
	return UrlBuilder(EditorApplicationSettings::Get().IssueFormUrl)
		.AddParam("template", IssueTemplate)
		.AddParam("version", ProductVersionLine)
		.AddParam("os", SystemInfo::GetOsVersion())
		.AddParam("hardware", HardwareText())
		.Build();
}

void OpenProblemReport(const std::filesystem::path& reportPath, std::string_view description, ReportMode mode)
{
	ProcessHelper::OpenURL(BuildProblemReportUrl(reportPath, description, mode));
	std::this_thread::sleep_for(std::chrono::seconds(1));
	FileSystem::ShowFileInExplorer(reportPath);
}

} // namespace Vorna
