#include "Vorna/CrashReporter/CrashReporterClient.h"

#include "Vorna/Core/Assert.h"
#include "Vorna/Core/Log.h"
#include "Vorna/Core/Thread.h"
#include "Vorna/CrashReporter/CrashDumpState.h"
#include "Vorna/CrashReporter/CrashDumpWriter.h"
#include "Vorna/CrashReporter/SupervisorPipes.h"

#include <csignal>
#include <filesystem>
#include <system_error>

namespace Vorna {

namespace {

constexpr const char* LogTag = "Crash";

} // namespace

struct CrashReporterClient::Impl
{
	OsHandle EventWriter;
	OsHandle ControlReader;
	Wakeup ScreenshotDone; // only the read end
	Thread* DumpThread = nullptr;

	bool Write(char byte) const { return PipeWriter(EventWriter).WriteRaw(&byte, 1); }

	void RunDumpTriggerLoop() const
	{
		for (;;)
		{
			char byte = 0;
			if (ControlReader.ReadBlocking(&byte, 1) != 1)
				return; // the supervisor has gone
			if (byte != 'T')
				continue;
			CrashDumpWriter::WriteDump();
			Write('A');
		}
	}
};

CrashReporterClient& CrashReporterClient::Get()
{
	static CrashReporterClient s_Client;
	return s_Client;
}

CrashReporterClient::CrashReporterClient()
	: m_Impl(new Impl())
{
	VN_CORE_VERIFY(s_Current == nullptr, "Only one CrashReporterClient may exist at a time");
	s_Current = this;
}

CrashReporterClient::~CrashReporterClient()
{
	s_Current = nullptr;
	// The dump-trigger thread blocks on the control pipe and the fatal handler may still run: both
	// keep using m_Impl, so it and its pipe ends live until the process ends.
}

void CrashReporterClient::InitReporter(const CrashReportingConfig& config)
{
	const std::filesystem::path database = config.CrashpadDir();
	std::error_code error;
	std::filesystem::create_directories(database / "metrics", error);
	if (error)
	{
		VN_CORE_ERROR_TAG(LogTag, "Cannot create the crash database {}: {}", database.string(), error.message());
		return;
	}
	CrashDumpWriterSpecification specification;
	specification.DatabaseFolder = database;
	specification.ProductName = config.ProductName;
	if (CrashDumpWriter::Install(specification))
		VN_CORE_INFO_TAG(LogTag, "Crash handler started (database: {})", database.string());
}

void CrashReporterClient::InitDumpCapture()
{
	if (std::optional<OsHandle> events = AdoptInheritedHandleFromEnv("VORNA_DUMP_PIPE_HANDLE"))
		m_Impl->EventWriter = std::move(*events);
	if (std::optional<OsHandle> control = AdoptInheritedHandleFromEnv("VORNA_CONTROL_PIPE_HANDLE"))
		m_Impl->ControlReader = std::move(*control);
	if (std::optional<OsHandle> done = AdoptInheritedHandleFromEnv("VORNA_SCREENSHOT_DONE_HANDLE"))
		m_Impl->ScreenshotDone.ReadEnd() = std::move(*done);

	// A write to a pipe whose reader has gone must come back as an error, never end the editor.
	std::signal(SIGPIPE, SIG_IGN);

	CrashDump::State& state = CrashDump::GetState();
	state.ScreenshotDoneFd.store(m_Impl->ScreenshotDone.ReadEnd().Get());
	state.NotifyFd.store(m_Impl->EventWriter.Get());

	if (m_Impl->ControlReader.IsValid() && !m_Impl->DumpThread)
	{
		m_Impl->DumpThread = new Thread("Crash Dump Trigger");
		Impl* impl = m_Impl;
		m_Impl->DumpThread->Start([impl] { impl->RunDumpTriggerLoop(); });
	}
}

void CrashReporterClient::SendHeartbeat()
{
	SendHeartbeat(std::chrono::steady_clock::now());
}

void CrashReporterClient::SendHeartbeat(std::chrono::steady_clock::time_point now)
{
	if (m_HeartbeatSentOnce && now - m_LastHeartbeatSent < std::chrono::seconds(1))
		return;
	m_HeartbeatSentOnce = true;
	m_LastHeartbeatSent = now;
	if (!m_Impl->EventWriter.IsValid() || m_Impl->Write('H'))
		return;
	// The supervisor has gone. The fatal handler must stop using the descriptor before it closes.
	CrashDump::GetState().NotifyFd.store(-1);
	m_Impl->EventWriter.Close();
}

bool CrashReporterClient::RequestDumpCapture()
{
	return m_Impl->Write('D');
}

bool CrashReporterClient::NotifyShuttingDown()
{
	return m_Impl->Write('Q');
}

bool CrashReporterClient::IsActive() const
{
	return m_Impl->EventWriter.IsValid();
}

} // namespace Vorna
