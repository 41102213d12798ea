#pragma once

#include "Vorna/Core/UUID.h"

#include <atomic>
#include <filesystem>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace Vorna::Data {

// One ffmpeg child that reads raw frames on its standard input. Everything it prints is collected
// on a drain thread and shown only when it fails. One owner thread calls Open, Write and Close;
// Abort may come from another thread. Not copyable.
class FFmpegPipe
{
public:
	FFmpegPipe() = default;
	// Closes a child that still runs (ends its input and waits for it).
	~FFmpegPipe();

	FFmpegPipe(const FFmpegPipe&) = delete;
	FFmpegPipe& operator=(const FFmpegPipe&) = delete;

	// Starts the ffmpeg the FFmpeg lookup finds with the command's arguments: everything after the
	// first word (the program's name, not used), split at blanks outside double quotes. False when
	// no ffmpeg is found or it cannot start (logged, tag "Data").
	bool Open(std::string_view command);
	// Starts `program` with `arguments`, each passed whole. A running child is closed first.
	bool Open(const std::filesystem::path& program, std::vector<std::string> arguments);
	// Writes the block with one blocking write. False when the pipe is not open or the child stopped
	// reading; from then on every write fails until the next Open.
	bool Write(const void* data, uint64_t size);
	// Ends the child's input and waits for it. True when the child exited with 0 after running
	// normally; a non-zero exit is logged with what the child printed. False also when nothing was
	// open, or after a failed write or an abort (those children are reaped without a report).
	bool Close();
	// Kills the child at once; a later Close reaps it. Any thread.
	void Abort();

	bool IsRunning() const { return m_Running.load(std::memory_order_acquire); }

private:
	void OutputDrainWorker();

	std::atomic<bool> m_Running = false;
	UUID m_ProcessID = 0;               // 0: no child
	std::jthread m_DrainThread;
	std::mutex m_OutputMutex;           // guards m_Output
	std::string m_Output;
};

} // namespace Vorna::Data
