#include "Vorna/CrashReporter/CrashReporter.h"

#include "Vorna/CrashReporter/ReportDialog.h"

#include <atomic>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <poll.h>
#include <unistd.h>

namespace Vorna {

namespace {

using Clock = std::chrono::steady_clock;

// Signals sent to the supervisor, one bit each, to be passed on to the child by the loop: the
// requests to end, and SIGUSR1, which asks the editor for a dump (sent to the pid the user started,
// it must not end the supervisor by its default action). A signal the terminal sent (Ctrl-C, a
// hang-up) reached the child's process group already: passing it on would be a second one, which
// the editor takes as "end at once".
std::atomic<uint64_t> s_PendingSignals { 0 };
std::atomic<uint64_t> s_TerminalSignals { 0 };
static_assert(std::atomic<uint64_t>::is_always_lock_free);
constexpr int ForwardedSignals[] = { SIGTERM, SIGINT, SIGHUP, SIGUSR1 };

void OnForwardedSignal(int signal, siginfo_t* info, void*)
{
	std::atomic<uint64_t>& set = info && info->si_code == SI_KERNEL ? s_TerminalSignals : s_PendingSignals;
	set.fetch_or(uint64_t { 1 } << signal);
}

void InstallForwarding()
{
	struct sigaction action {};
	action.sa_sigaction = &OnForwardedSignal;
	action.sa_flags = SA_SIGINFO;
	sigemptyset(&action.sa_mask);
	for (int signal : ForwardedSignals)
		::sigaction(signal, &action, nullptr);
}

std::string GroupWithCounter(const char* word, uint64_t counter)
{
	return std::string(word) + " #" + std::to_string(counter);
}

} // namespace

CrashReporter::CrashReporter(CrashReportingConfig config, SupervisedChild child, CrashpadDatabase database)
	: m_Config(std::move(config)),
	  m_Child(std::move(child)),
	  m_Database(std::move(database)),
	  m_Hang(m_Config.HangDetection, Clock::now())
{
	m_KnownPendingCount = m_Database.GetPendingCount();
}

void CrashReporter::Log(std::string_view message)
{
	std::string line = "[crash-reporter] ";
	line.append(message);
	line.push_back('\n');
	[[maybe_unused]] const ssize_t written = ::write(STDERR_FILENO, line.data(), line.size());
}

void CrashReporter::Run()
{
	// A 'T' written to a program that has gone must come back as an error, not end us.
	std::signal(SIGPIPE, SIG_IGN);
	InstallForwarding();
	for (;;)
	{
		pollfd entries[2] = { { m_Child.Events.WaitHandle().Get(), POLLIN, 0 }, { m_Child.Process.GetWatch().Get(), POLLIN, 0 } };
		const int ready = ::poll(entries, 2, 100);
		ForwardPendingSignal();
		if (ready > 0 && entries[0].revents != 0)
			ReadEvents();
		if (m_CrashNotified)
		{
			m_CrashNotified = false;
			HandleCrashNotify();
		}
		if (m_DumpRequested)
		{
			m_DumpRequested = false;
			HandleDumpRequest();
		}
		if (!m_ExitInfo)
			m_ExitInfo = m_Child.Process.CheckExit();
		if (m_ExitInfo)
			break;
		CheckHeartbeat();
	}
	HandleChildDeath(*m_ExitInfo);
}

void CrashReporter::ForwardPendingSignal()
{
	const uint64_t pending = s_PendingSignals.exchange(0);
	const uint64_t fromTerminal = s_TerminalSignals.exchange(0);
	for (int signal : ForwardedSignals)
	{
		if (pending & (uint64_t { 1 } << signal))
			m_Child.Process.Forward(signal);
		else if (fromTerminal & (uint64_t { 1 } << signal))
			m_Child.Process.NoteRequested(signal);
	}
}

void CrashReporter::ReadEvents()
{
	char buffer[64];
	size_t count = 0;
	while ((count = m_Child.Events.Read(buffer, sizeof(buffer))) > 0)
	{
		for (size_t i = 0; i < count; i++)
			Record(buffer[i]);
	}
}

void CrashReporter::Record(char byte)
{
	switch (byte)
	{
	case 'C': m_CrashNotified = true; break;
	case 'D': m_DumpRequested = true; break;
	case 'H': m_Hang.OnHeartbeat(Clock::now()); break;
	case 'Q': m_Hang.OnShutdownNotified(); break;
	default: break;
	}
}

void CrashReporter::HandleCrashNotify()
{
	Log("child signalled crash, showing dialog immediately");
	m_CrashDialogShown = true;
	const Capture capture = MakeCapture("crash", "Crash");
	m_Captures.push_back(capture);
	std::vector<Attachment> attachments;
	if (std::optional<Attachment> screenshot = CaptureScreenshotAttachment((m_Config.ReportsDir() / (capture.Name + ".png")).string(),
			"Crash Screenshot", "Crash", m_Child.Process.GetPid()))
		attachments.push_back(std::move(*screenshot));
	m_Child.ScreenshotDone.Signal();
	ShowDialog(ReportMode::Crash, 0, {}, std::move(attachments));
	m_Child.Process.Kill();
	Exit(1);
}

void CrashReporter::HandleDumpRequest()
{
	m_Captures.clear();
	m_CaptureCounter = 1;
	const Capture capture = MakeCapture(std::to_string(m_CaptureCounter), "Manual");
	m_Captures.push_back(capture);
	std::vector<Attachment> attachments = CaptureScreenshotAndDump(capture, GroupWithCounter("Screenshot", m_CaptureCounter),
		GroupWithCounter("Capture", m_CaptureCounter));
	ShowDialog(ReportMode::Manual, 0, {}, std::move(attachments));
	m_Hang.Restart(Clock::now());
}

void CrashReporter::CheckHeartbeat()
{
	if (!m_Hang.CheckHung(Clock::now()))
		return;
	m_Captures.clear();
	m_CaptureCounter = 1;
	const Capture capture = MakeCapture(std::to_string(m_CaptureCounter), "Hang");
	m_Captures.push_back(capture);
	std::vector<Attachment> attachments = CaptureScreenshotAndDump(capture, GroupWithCounter("Screenshot", m_CaptureCounter),
		GroupWithCounter("Capture", m_CaptureCounter));
	if (ShowDialog(ReportMode::Hang, 0, {}, std::move(attachments)) == ReportMode::Hang)
	{
		m_Child.Process.Kill();
		Exit(1);
	}
	m_Hang.Restart(Clock::now());
}

void CrashReporter::HandleChildDeath(const ChildProcess::ExitInfo& exit)
{
	if (exit.Crashed && !m_CrashDialogShown)
	{
		Log("child crashed with code " + std::to_string(exit.Code));
		ShowDialog(ReportMode::Crash, exit.Code, {}, {});
	}
	if (exit.Crashed)
		Exit(1);
	// A child ended by a signal we passed on ended as asked: the shell's convention for that signal.
	Exit(exit.Signalled ? 128 + exit.Code : exit.Code);
}

void CrashReporter::Exit(int code)
{
	std::_Exit(code);
}

std::vector<Attachment> CrashReporter::CaptureScreenshotAndDump(const Capture& capture, const std::string& screenshotGroup, const std::string& dumpGroup)
{
	std::vector<Attachment> attachments;
	if (std::optional<Attachment> screenshot = CaptureScreenshotAttachment((m_Config.ReportsDir() / (capture.Name + ".png")).string(),
			screenshotGroup, capture.Reason, m_Child.Process.GetPid()))
		attachments.push_back(std::move(*screenshot));
	TriggerDumpThenWait();
	if (std::optional<Attachment> dump = m_Database.CollectNewDump(capture.Name + ".dmp", dumpGroup, capture.Reason, m_KnownPendingCount))
		attachments.push_back(std::move(*dump));
	return attachments;
}

void CrashReporter::TriggerDumpThenWait()
{
	const char trigger = 'T';
	if (!PipeWriter(m_Child.Control).WriteRaw(&trigger, 1))
	{
		Log("control-pipe write failed");
		return;
	}
	const auto deadline = Clock::now() + std::chrono::seconds(3);
	while (Clock::now() < deadline)
	{
		pollfd entry { m_Child.Events.WaitHandle().Get(), POLLIN, 0 };
		if (::poll(&entry, 1, 100) <= 0)
			continue;
		char buffer[64];
		const size_t count = m_Child.Events.Read(buffer, sizeof(buffer));
		if (count == 0 && (entry.revents & (POLLHUP | POLLERR)))
			return; // the child closed its end: no answer will come
		for (size_t i = 0; i < count; i++)
		{
			if (buffer[i] == 'A')
				return;
			Record(buffer[i]);
		}
	}
}

ReportMode CrashReporter::ShowDialog(ReportMode mode, int32_t signal, const std::string& dumpPath, std::vector<Attachment> attachments)
{
	ReportDialogRequest request;
	request.Config = m_Config;
	request.Mode = mode;
	request.Signal = signal;
	request.DumpPath = dumpPath;
	request.ChildPid = m_Child.Process.GetPid();
	request.Attachments = std::move(attachments);
	request.Captures = m_Captures;
	request.Database = &m_Database;
	request.KnownPendingCount = m_KnownPendingCount;
	request.CaptureCounter = m_CaptureCounter;
	request.RequestDump = [this] { TriggerDumpThenWait(); };
	// The dialog never signals a pid itself: the supervisor is the child's one reaper.
	request.KillChild = [this] { m_Child.Process.Kill(); };
	return RunReportDialog(std::move(request));
}

} // namespace Vorna
