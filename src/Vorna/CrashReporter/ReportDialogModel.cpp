#include "Vorna/CrashReporter/ReportDialogModel.h"

#include "Vorna/Platform/Platform.h"
#include "Vorna/Utilities/FileSystem.h"
#include "Vorna/Utilities/StringUtils.h"

#include <algorithm>
#include <fmt/format.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace Vorna {

namespace fs = std::filesystem;

namespace {

constexpr auto PollInterval = std::chrono::milliseconds(250);

bool IsPicture(const std::string& fileName)
{
	const std::string extension = fs::path(fileName).extension().string();
	return extension == ".png" || extension == ".jpg" || extension == ".jpeg";
}

// A file the user may be offered: a regular file of their own, never reached through a link (a
// link could smuggle another user's or a system file into a report).
std::optional<uint64_t> OwnRegularFileSize(const fs::path& path)
{
	struct stat status {};
	if (::lstat(path.c_str(), &status) != 0 || !S_ISREG(status.st_mode) || status.st_uid != ::getuid())
		return std::nullopt;
	return static_cast<uint64_t>(status.st_size);
}

} // namespace

ReportDialogModel::ReportDialogModel(ReportDialogRequest request)
	: m_Request(std::move(request)),
	  m_Signal(m_Request.Signal),
	  m_DumpPath(m_Request.DumpPath),
	  m_Result(m_Request.Mode),
	  m_Captures(std::move(m_Request.Captures)),
	  m_KnownPendingCount(m_Request.KnownPendingCount),
	  m_CaptureCounter(m_Request.CaptureCounter)
{
	m_Attachments = std::move(m_Request.Attachments);
	m_WaitingForDump = m_Request.Mode == ReportMode::Crash && m_DumpPath.empty();
	AddDumpAttachment();
	const fs::path logs = m_Request.LogsFolder.empty() ? FileSystem::GetTempStoragePath() / "Logs" : m_Request.LogsFolder;
	AddFolderFiles(logs, "Logs", true);
	// Settings may hold keys and addresses the user would rather not send: offered, not ticked.
	AddFolderFiles(m_Request.Config.StorageDirectory, "Config", false);

	if (m_WaitingForDump && m_Signal > 0)
	{
		// The program is gone: whatever dump it wrote is there now, and no other will come.
		TakeNewDump();
		m_WaitingForDump = false;
	}
}

std::string ReportDialogModel::Headline() const
{
	switch (m_Request.Mode)
	{
	case ReportMode::Crash: return fmt::format("An unexpected error occurred and {} had to close.", m_Request.Config.DisplayName);
	case ReportMode::Manual: return "Report Problem";
	case ReportMode::Hang: return fmt::format("{} stopped responding.", m_Request.Config.DisplayName);
	}
	return {};
}

std::string ReportDialogModel::Body() const
{
	switch (m_Request.Mode)
	{
	case ReportMode::Crash:
		return "A crash report has been saved to your machine. If you can, please take a moment to describe what you were doing when the "
			   "crash happened. Even a short note like \"I pressed play\" or \"I was importing a model\" helps us find and fix the problem faster.";
	case ReportMode::Manual: return "Describe the problem:";
	case ReportMode::Hang:
		return fmt::format("{} has not responded for several seconds. A capture has been saved automatically. If you can, please describe "
						   "what you were doing when the editor stopped responding.",
			m_Request.Config.DisplayName);
	}
	return {};
}

std::string ReportDialogModel::Question() const
{
	return m_Request.Mode == ReportMode::Crash ? "What were you doing when the crash occurred?" : "";
}

std::string ReportDialogModel::Hint() const
{
	if (!m_Consent || !m_Description.empty())
		return {};
	return m_Request.Mode == ReportMode::Manual ? "Please describe the problem." : "Please describe what you were doing at the time.";
}

void ReportDialogModel::SetDescription(std::string_view text)
{
	size_t length = std::min(text.size(), DescriptionCapacity - 1);
	// Never cut a character in two: step back over UTF-8 continuation bytes.
	if (length < text.size())
	{
		while (length > 0 && (static_cast<unsigned char>(text[length]) & 0xC0) == 0x80)
			length--;
	}
	m_Description.assign(text.substr(0, length));
	// The text ends at its first NUL, as a C buffer would.
	if (const size_t nul = m_Description.find('\0'); nul != std::string::npos)
		m_Description.resize(nul);
}

std::vector<ReportDialogGroup> ReportDialogModel::Groups() const
{
	std::vector<ReportDialogGroup> groups;
	for (size_t i = 0; i < m_Attachments.size(); i++)
	{
		const Attachment& attachment = m_Attachments[i];
		auto group = std::find_if(groups.begin(), groups.end(), [&](const ReportDialogGroup& g) { return g.Name == attachment.DisplayGroup; });
		if (group == groups.end())
		{
			groups.push_back({ attachment.DisplayGroup, {}, 0, attachment.Include });
			group = std::prev(groups.end());
		}
		group->Indices.push_back(i);
		group->TotalSize += attachment.Size;
	}
	std::sort(groups.begin(), groups.end(), [](const ReportDialogGroup& a, const ReportDialogGroup& b) { return a.Name < b.Name; });
	for (ReportDialogGroup& group : groups)
	{
		group.CanView = group.Indices.size() == 1 && IsPicture(m_Attachments[group.Indices.front()].FileName);
		group.ShowScreenshotHint = group.CanView && !group.Included;
	}
	return groups;
}

bool ReportDialogModel::SetGroupIncluded(std::string_view group, bool include)
{
	bool found = false;
	for (Attachment& attachment : m_Attachments)
	{
		if (attachment.DisplayGroup == group)
		{
			attachment.Include = include;
			found = true;
		}
	}
	return found;
}

std::string ReportDialogModel::TotalText() const
{
	uint64_t total = 0;
	for (const ReportDialogGroup& group : Groups())
	{
		if (group.Included)
			total += group.TotalSize;
	}
	return "Total: " + Utils::BytesToString(total);
}

void ReportDialogModel::AddDumpAttachment()
{
	std::error_code error;
	if (m_DumpPath.empty() || !fs::exists(m_DumpPath, error))
		return;
	// The supervisor made the crash's capture when it took the screenshot: the dump belongs to the
	// same capture, so the report lists one crash once.
	auto crash = std::find_if(m_Captures.begin(), m_Captures.end(), [](const Capture& c) { return c.Reason == "Crash"; });
	if (crash == m_Captures.end())
	{
		m_Captures.push_back(MakeCapture("crash", "Crash"));
		crash = std::prev(m_Captures.end());
	}
	const Capture capture = *crash;
	Attachment dump;
	dump.FileName = capture.Name + ".dmp";
	dump.SourcePath = m_DumpPath;
	const uintmax_t size = fs::file_size(m_DumpPath, error);
	dump.Size = error ? 0 : size;
	dump.DisplayGroup = "Crash Capture";
	dump.Reason = "Crash";
	dump.Include = true;
	m_Attachments.insert(m_Attachments.begin(), std::move(dump));
}

void ReportDialogModel::AddFolderFiles(const fs::path& folder, const std::string& group, bool include)
{
	std::error_code error;
	if (folder.empty() || !fs::is_directory(folder, error))
		return;
	fs::directory_iterator entries(folder, error);
	if (error)
	{
		Platform::WriteDebugTrace(fmt::format("[crash-reporter] cannot list {} for the report: {}\n", folder.string(), error.message()));
		return;
	}
	for (const fs::directory_entry& entry : entries)
	{
		const std::optional<uint64_t> size = OwnRegularFileSize(entry.path());
		if (!size)
			continue;
		Attachment attachment;
		attachment.FileName = entry.path().filename().string();
		attachment.SourcePath = entry.path().string();
		attachment.Size = *size;
		attachment.Subfolder = group;
		attachment.DisplayGroup = group;
		attachment.Reason = group;
		attachment.Include = include;
		attachment.RedactSecrets = true;
		m_Attachments.push_back(std::move(attachment));
	}
}

void ReportDialogModel::TakeNewDump()
{
	if (!m_Request.Database || m_Request.Database->GetPendingCount() <= m_KnownPendingCount)
		return;
	m_WaitingForDump = false;
	m_DumpPath = m_Request.Database->FindLatestDump();
	// A crash announced by the program itself comes without its signal; the dump has it.
	if (m_Signal <= 0)
		m_Signal = CrashpadDatabase::ReadSignal(m_DumpPath);
	AddDumpAttachment();
	// The supervisor ends the program: it is the one that reaps it.
	if (m_Request.KillChild)
		m_Request.KillChild();
}

void ReportDialogModel::Poll(Clock::time_point now)
{
	if (!m_WaitingForDump || (m_Polled && now - m_LastPollTime < PollInterval))
		return;
	m_Polled = true;
	m_LastPollTime = now;
	TakeNewDump();
}

bool ReportDialogModel::WaitForDump(std::chrono::milliseconds limit)
{
	const Clock::time_point deadline = Clock::now() + limit;
	for (Poll(Clock::now()); m_WaitingForDump && Clock::now() < deadline; Poll(Clock::now()))
		std::this_thread::sleep_for(std::chrono::milliseconds(50));
	return !m_WaitingForDump;
}

void ReportDialogModel::AddAnotherCapture()
{
	if (!CanAddCapture() || m_Request.ChildPid < 1)
		return;
	m_CaptureCounter++;
	const std::string suffix = " #" + std::to_string(m_CaptureCounter);
	const Capture capture = MakeCapture(std::to_string(m_CaptureCounter), "Manual");
	m_Captures.push_back(capture);

	const std::string picture = (m_Request.Config.ReportsDir() / (capture.Name + ".png")).string();
	std::optional<Attachment> screenshot = m_Request.CaptureScreenshot
		? m_Request.CaptureScreenshot(picture, "Screenshot" + suffix, "Manual", m_Request.ChildPid)
		: CaptureScreenshotAttachment(picture, "Screenshot" + suffix, "Manual", m_Request.ChildPid);
	if (screenshot)
		m_Attachments.push_back(std::move(*screenshot));
	if (m_Request.RequestDump)
		m_Request.RequestDump();
	if (m_Request.Database)
	{
		if (std::optional<Attachment> dump = m_Request.Database->CollectNewDump(capture.Name + ".dmp", "Capture" + suffix, "Manual", m_KnownPendingCount))
			m_Attachments.push_back(std::move(*dump));
	}
}

bool ReportDialogModel::Report()
{
	if (m_Finished || !CanReport())
		return false;
	std::vector<Attachment> included;
	std::copy_if(m_Attachments.begin(), m_Attachments.end(), std::back_inserter(included), [](const Attachment& a) { return a.Include; });
	const int32_t signal = m_Request.Mode == ReportMode::Crash ? m_Signal : 0;
	m_ReportPath = CreateReport(m_Request.Config, signal, m_DumpPath, included, m_Captures, m_Description.c_str());
	std::error_code error;
	if (fs::exists(m_ReportPath, error) && m_Request.Config.ReportCallback)
		m_Request.Config.ReportCallback(m_ReportPath, m_Description, m_Request.Mode);
	m_Result = m_Request.Mode;
	m_Finished = true;
	return true;
}

void ReportDialogModel::Dismiss()
{
	m_Result = ReportMode::Manual;
	m_Finished = true;
}

void ReportDialogModel::Close()
{
	m_Finished = true;
}

} // namespace Vorna
