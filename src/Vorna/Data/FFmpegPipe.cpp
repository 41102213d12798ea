#include "Vorna/Data/FFmpegPipe.h"

#include "Vorna/Core/Log.h"
#include "Vorna/Data/FFmpegUtils.h"
#include "Vorna/Editor/EditorAppLog.h"
#include "Vorna/Platform/ProcessHelper.h"
#include "Vorna/Utilities/FileSystem.h"

#include <array>
#include <utility>

namespace Vorna::Data {

namespace {

constexpr const char* Tag = "Data";
// Room for most of a frame: the writer hands over a whole frame in few wake-ups of the child.
constexpr uint64_t InputPipeBytes = 1 << 20;

} // namespace

FFmpegPipe::~FFmpegPipe()
{
	Close();
}

bool FFmpegPipe::Open(std::string_view command)
{
	VN_CORE_INFO_TAG(Tag, "Opening FFmpeg pipe with command {0}", command);
	if (!FFmpegUtils::IsFFmpegAvailable())
	{
		VN_CORE_ERROR_TAG(Tag, "FFmpeg is not available. Cannot open pipe.");
		return false;
	}
	const std::filesystem::path program = FFmpegUtils::GetFFmpegPath();
	const size_t blank = command.find(' ');
	const std::string_view arguments = blank == std::string_view::npos ? std::string_view() : command.substr(blank + 1);
	return Open(program, ProcessHelper::SplitArguments(arguments));
}

bool FFmpegPipe::Open(const std::filesystem::path& program, std::vector<std::string> arguments)
{
	if (m_ProcessID != 0)
		Close();

	ProcessInfo info;
	info.FilePath = program;
	info.WorkingDirectory = FileSystem::GetTempStoragePath();
	info.Arguments = std::move(arguments);
	info.RedirectInput = true;
	info.InputPipeBytes = InputPipeBytes;
	info.RedirectOutput = true;
	VN_CORE_INFO_TAG(Tag, "Using FFmpeg binary: {}", program.string());
	m_ProcessID = ProcessHelper::StartProcess(info);
	if (m_ProcessID == 0)
	{
		VN_CORE_ERROR_TAG(Tag, "Failed to start FFmpeg process");
		return false;
	}
	{
		std::scoped_lock lock(m_OutputMutex);
		m_Output.clear();
	}
	m_DrainThread = std::jthread([this] { OutputDrainWorker(); });
	m_Running.store(true, std::memory_order_release);
	VN_CORE_INFO_TAG(Tag, "Opened FFmpeg pipe with command: {}", ProcessHelper::FormatCommandLineForLog(info));
	return true;
}

bool FFmpegPipe::Write(const void* data, uint64_t size)
{
	if (!m_Running.load(std::memory_order_acquire) || m_ProcessID == 0)
		return false;
	if (ProcessHelper::WriteProcess(m_ProcessID, data, size))
		return true;
	m_Running.store(false, std::memory_order_release);
	return false;
}

void FFmpegPipe::OutputDrainWorker()
{
	std::array<char, 4096> block;
	while (const uint64_t count = ProcessHelper::ReadProcessOutput(m_ProcessID, block.data(), block.size()))
	{
		std::scoped_lock lock(m_OutputMutex);
		m_Output.append(block.data(), count);
	}
}

bool FFmpegPipe::Close()
{
	const bool wasRunning = m_Running.exchange(false);
	if (m_ProcessID == 0)
	{
		if (m_DrainThread.joinable())
			m_DrainThread.join();
		return false;
	}

	ProcessHelper::CloseProcessInput(m_ProcessID);
	if (m_DrainThread.joinable())
		m_DrainThread.join();
	const int32_t exitCode = ProcessHelper::WaitProcess(std::exchange(m_ProcessID, UUID(0))).ExitCode;

	std::string output;
	{
		std::scoped_lock lock(m_OutputMutex);
		output = std::exchange(m_Output, {});
	}
	if (!wasRunning)
		return false;
	if (exitCode != 0)
	{
		if (!output.empty())
			EditorAppLog::Error("FFmpeg failed (exit code {}):\n{}", exitCode, output);
		else
			EditorAppLog::Error("FFmpeg failed with exit code {}", exitCode);
		return false;
	}
	VN_CORE_INFO_TAG(Tag, "FFmpeg process exited successfully");
	return true;
}

void FFmpegPipe::Abort()
{
	if (!m_Running.exchange(false))
		return;
	VN_CORE_INFO_TAG(Tag, "Aborting FFmpeg pipe (killing process)");
	if (m_ProcessID != 0)
		ProcessHelper::KillProcess(m_ProcessID);
}

} // namespace Vorna::Data
