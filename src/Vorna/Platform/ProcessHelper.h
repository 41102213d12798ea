#pragma once

#include "Vorna/Core/UUID.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace Vorna {

// What a caller fills in to start an outside program; every field has a default.
struct ProcessInfo
{
	// The program: an absolute path, or a bare name searched on PATH.
	std::filesystem::path FilePath;
	// Working directory of the child; empty means it inherits the editor's current directory.
	std::filesystem::path WorkingDirectory;
	// The arguments, one element per argument, passed to the program exactly as they are. Text from
	// outside (a camera name, a path with quotes or spaces) goes here whole and can never become
	// more than one argument. ProcessHelper::SplitArguments turns a fixed command-line string into
	// this form.
	std::vector<std::string> Arguments;
	// Accepted for callers that launch windowed or background tools; no effect on this platform.
	bool WindowedLaunch = false;
	// FilePath becomes the first element of the argument vector; when off, the first argument
	// names the program.
	bool FilePathAsFirstArgument = true;
	// A pipe whose read end is the child's standard input.
	bool RedirectInput = false;
	// Bytes the input pipe should hold (raised up to the system's limit); 0 keeps the default.
	// For callers that stream large blocks, such as video frames.
	uint64_t InputPipeBytes = 0;
	// One pipe whose write end is both the child's standard output and standard error.
	bool RedirectOutput = false;
	// Accepted for callers that launch background tools; no effect on this platform.
	bool BackgroundLaunch = false;
};

// What WaitProcess returns.
struct ProcessResult
{
	// The exit status (0-255) when the child exited, minus the signal number when a signal ended
	// it, -1 when the process was untracked or could not be waited for.
	int32_t ExitCode = -1;
	// Every byte read from the output pipe, in order; empty without an output pipe.
	std::string Output;
};

// The one way of starting outside programs and talking to them through pipes. Every started process
// is named by a UUID until WaitProcess or DestroyProcess forgets it; every child is reaped, so none
// is left as a zombie. Any thread may call any function: blocking reads, writes and waits run
// outside the table lock, so one thread can read while another writes, closes the input, kills or
// destroys the same process. A pipe is closed only once no call is using it, so a read or write never
// reaches a descriptor number the system has handed to someone else.
class ProcessHelper
{
public:
	// Starts the program. Returns a new non-zero UUID naming it, or UUID 0 when it could not be
	// started (logged; no descriptor is left open).
	static UUID StartProcess(const ProcessInfo& info);

	// Reads all remaining output, waits for the process to end and forgets it. While it waits the
	// process can still be killed. Returns ExitCode -1 and no output for an untracked UUID (warned).
	static ProcessResult WaitProcess(UUID id);

	// Forgets the process, sends it SIGTERM and closes its pipes; does not block. The child is
	// reaped in the background once it ends. A process that has already ended counts as destroyed.
	// `exitCode` is accepted for callers on other platforms and not used. Untracked UUID: warned.
	static void DestroyProcess(UUID id, uint32_t exitCode);

	// Sends SIGKILL; the process stays tracked so that WaitProcess or DestroyProcess still finds
	// it, also while another thread is waiting for it. An untracked UUID is ignored silently.
	static void KillProcess(UUID id);

	// Writes the block to the child's standard input with one write. Returns true only when every
	// byte was written; false (warned) when untracked, the input is closed or the child stopped
	// reading. Never raises SIGPIPE.
	static bool WriteProcess(UUID id, const void* data, size_t size);

	// One blocking read of at most `size` bytes of the child's output. Returns the count read; 0 at
	// the end of the output, on a read error, without an output pipe or for an untracked UUID.
	static uint64_t ReadProcessOutput(UUID id, char* buffer, size_t size);

	// Closes the child's standard input so it sees the end of its input. Warns when untracked or
	// already closed.
	static void CloseProcessInput(UUID id);

	// Opens a file, folder or address with the desktop's default program (xdg-open) and waits for
	// xdg-open itself to finish. Returns the pid that was waited for, or -1 when it could not start.
	static int32_t ShellLaunch(const std::string& target);
	// Opens an http or https address in the system browser (xdg-open, which honours BROWSER where
	// no desktop runs). False, without starting anything, for any other text.
	static bool OpenURL(std::string_view url);

	// Splits a command-line string into arguments: spaces (0x20 only) outside double quotes separate
	// arguments, double quotes group and are dropped, there are no escapes and no empty arguments.
	// For fixed strings written in code; outside text belongs in ProcessInfo::Arguments whole.
	static std::vector<std::string> SplitArguments(std::string_view commandLine);

	// The program and its arguments as one line for the subprocess trace, with secrets masked: the
	// value after --token, --api-key or --password (also in the --name=value form) and the password
	// of a user:password@ address become "***".
	static std::string FormatCommandLineForLog(const ProcessInfo& info);
};

} // namespace Vorna
