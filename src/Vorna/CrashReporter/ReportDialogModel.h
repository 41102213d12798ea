#pragma once

#include "Vorna/CrashReporter/CrashReport.h"
#include "Vorna/CrashReporter/ReportDialog.h"

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace Vorna {

// Attachments shown behind one check box.
struct ReportDialogGroup
{
	std::string Name;            // the members' display group
	std::vector<size_t> Indices; // positions in the attachment list, in list order
	uint64_t TotalSize = 0;      // bytes of all members
	bool Included = false;       // as the first member is
	bool CanView = false;        // a single picture (".png", ".jpg", ".jpeg", case-sensitive)
	bool ShowScreenshotHint = false; // a picture left out: say why it helps
};

// Everything the report dialog shows and decides, without drawing anything: a front end (a window,
// a desktop dialog program, a terminal form, a script) shows the texts and groups and passes the
// user's answers in. The supervisor's main thread only.
class ReportDialogModel
{
public:
	using Clock = std::chrono::steady_clock;

	static constexpr size_t DescriptionCapacity = 4096; // bytes, with the terminating NUL
	static constexpr const char* ConsentText =
		"I understand that this report may contain personal information, including my user name and system information";
	static constexpr const char* ReportButton = "Open GitHub Issue";
	static constexpr const char* DismissButton = "Dismiss";
	static constexpr const char* CaptureButton = "Add Another Capture";
	static constexpr const char* AttachedFilesHeading = "Attached Files";
	static constexpr const char* WaitingText = "Generating crash report...";
	static constexpr const char* ScreenshotHint = "Including a screenshot helps us fix the problem.";

	// Takes the dump given (if any), the log files and the settings files as attachments. A crash
	// reported after the program died (a signal given) has its dump already written: the database
	// is looked at once, not waited on.
	explicit ReportDialogModel(ReportDialogRequest request);

	ReportMode GetMode() const { return m_Request.Mode; }
	std::string Headline() const;
	std::string Body() const;
	// "What were you doing when the crash occurred?" for a crash; empty otherwise.
	std::string Question() const;
	// The red hint under the consent row: shown only with consent and no description.
	std::string Hint() const;

	const std::string& GetDescription() const { return m_Description; }
	// Keeps at most 4095 bytes, cut at a character boundary.
	void SetDescription(std::string_view text);
	bool GetConsent() const { return m_Consent; }
	void SetConsent(bool consent) { m_Consent = consent; }

	const std::vector<Attachment>& GetAttachments() const { return m_Attachments; }
	const std::vector<Capture>& GetCaptures() const { return m_Captures; }
	// The groups in byte order of their names.
	std::vector<ReportDialogGroup> Groups() const;
	// Ticks or clears every member of a group; false when there is no such group.
	bool SetGroupIncluded(std::string_view group, bool include);
	// "Total: " and the size of the ticked groups.
	std::string TotalText() const;

	bool IsWaitingForDump() const { return m_WaitingForDump; }
	// While waiting for the crash dump, looks at the database at most every 250 ms; once a new dump
	// is there it is attached, its signal taken for the report, and the supervisor ends the child.
	void Poll(Clock::time_point now);
	// Polls until the dump arrived or `limit` passed. True when it arrived (or none was awaited).
	bool WaitForDump(std::chrono::milliseconds limit);

	// "Add Another Capture" is offered for problem and hang reports.
	bool CanAddCapture() const { return m_Request.Mode != ReportMode::Crash; }
	// Takes a screenshot and a dump of the running program under the next capture number. Nothing
	// without a running program.
	void AddAnotherCapture();

	// The report button is enabled: a description (spaces count) and consent.
	bool CanReport() const { return !m_Description.empty() && m_Consent; }
	// Writes the report with the ticked files and hands it to the report callback; the outcome is
	// the dialog's mode. False (nothing done) while the button is disabled.
	bool Report();
	// The outcome is Manual: the supervisor goes on watching.
	void Dismiss();
	// The window was closed: the outcome stays the dialog's mode.
	void Close();

	bool IsFinished() const { return m_Finished; }
	ReportMode GetResult() const { return m_Result; }
	// The report written by Report: the archive, or the folder when zipping failed.
	const std::filesystem::path& GetReportPath() const { return m_ReportPath; }
	int32_t GetSignal() const { return m_Signal; }
	const std::string& GetDumpPath() const { return m_DumpPath; }

private:
	void AddDumpAttachment();
	void AddFolderFiles(const std::filesystem::path& folder, const std::string& group, bool include);
	void TakeNewDump();

	ReportDialogRequest m_Request;
	int32_t m_Signal = 0;
	std::string m_DumpPath;
	std::string m_Description;
	bool m_Consent = false;
	bool m_WaitingForDump = false;
	bool m_Finished = false;
	ReportMode m_Result;
	std::vector<Attachment> m_Attachments;
	std::vector<Capture> m_Captures;
	uint64_t m_KnownPendingCount = 0;
	uint64_t m_CaptureCounter = 0;
	Clock::time_point m_LastPollTime {};
	bool m_Polled = false;
	std::filesystem::path m_ReportPath;
};

} // namespace Vorna
