#include "Vorna/Platform/ProcessHelper.h"

#include "Vorna/Core/Assert.h"
#include "Vorna/Core/Log.h"
#include "Vorna/Platform/Platform.h"
#include "Vorna/Utilities/WebAddress.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <memory>
#include <mutex>
#include <regex>
#include <thread>
#include <unordered_map>
#include <utility>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace Vorna {

namespace {

constexpr std::string_view Tag = "ProcessHelper";

// A descriptor this process owns; closed (through the errno check, a failure only logged) when the
// owner lets go of it. -1 is "none": 0 is a real descriptor when the editor starts with standard
// input closed.
class UniqueFd
{
public:
	UniqueFd() = default;
	UniqueFd(int fd, const char* closeText) : m_Fd(fd), m_CloseText(closeText) {}
	UniqueFd(UniqueFd&& other) noexcept : m_Fd(std::exchange(other.m_Fd, -1)), m_CloseText(other.m_CloseText) {}
	UniqueFd& operator=(UniqueFd&& other) noexcept
	{
		if (this != &other)
		{
			Reset();
			m_Fd = std::exchange(other.m_Fd, -1);
			m_CloseText = other.m_CloseText;
		}
		return *this;
	}
	UniqueFd(const UniqueFd&) = delete;
	UniqueFd& operator=(const UniqueFd&) = delete;
	~UniqueFd() { Reset(); }

	int Get() const { return m_Fd; }
	bool IsOpen() const { return m_Fd >= 0; }

	void Reset()
	{
		if (m_Fd >= 0)
			Platform::ErrnoResult(m_CloseText, close(std::exchange(m_Fd, -1)) == -1);
	}

	// Moves the descriptor to a number above the three standard streams, so that making it the
	// child's standard input or output can never collide with another pipe end. False on failure.
	bool MoveAboveStandardStreams()
	{
		if (m_Fd > STDERR_FILENO)
			return true;
		const int moved = fcntl(m_Fd, F_DUPFD_CLOEXEC, STDERR_FILENO + 1);
		if (!Platform::ErrnoResult("fcntl(fd, F_DUPFD_CLOEXEC, 3)", moved == -1))
			return false;
		Reset();
		m_Fd = moved;
		return true;
	}

private:
	int m_Fd = -1;
	const char* m_CloseText = "close(fd) == -1";
};

// The editor's end of a pipe, shared by the table and by any call blocked on it, so the number is
// closed only when nobody can still read or write through it.
using SharedPipeEnd = std::shared_ptr<UniqueFd>;

struct PosixProcessInfo
{
	pid_t Pid = -1;
	SharedPipeEnd Input;  // write end of the child's standard input; null when none or closed
	SharedPipeEnd Output; // read end of the child's standard output and error; null when none
	bool BeingWaited = false; // a WaitProcess call has taken over reaping this child
};

// Reaps children that nobody waits for (destroyed processes) once they end. Polls, because a
// destroyed child may ignore SIGTERM for a while and waitpid cannot wait for a set of pids.
class Reaper
{
public:
	void Add(pid_t pid)
	{
		{
			std::lock_guard lock(m_PendingMutex);
			m_Pending.push_back(pid);
			if (!m_Started)
			{
				std::thread([this] { Run(); }).detach();
				m_Started = true;
			}
		}
		m_Wake.notify_one();
	}

private:
	void Run()
	{
		using namespace std::chrono_literals;
		std::unique_lock lock(m_PendingMutex);
		for (;;)
		{
			std::erase_if(m_Pending, [](pid_t pid) {
				int status = 0;
				const pid_t result = waitpid(pid, &status, WNOHANG);
				return result == pid || (result == -1 && errno != EINTR);
			});
			if (m_Pending.empty())
				m_Wake.wait(lock, [this] { return !m_Pending.empty(); });
			else
				m_Wake.wait_for(lock, 20ms);
		}
	}

	std::mutex m_PendingMutex; // guards m_Pending and m_Started
	std::condition_variable m_Wake;
	std::vector<pid_t> m_Pending;
	bool m_Started = false;
};

// The process table and its locks live until the program ends (never destroyed, so a call from
// another thread during exit still finds them).
struct ProcessTable
{
	std::mutex StartMutex; // held for a whole StartProcess, ordering all starts
	std::mutex TableMutex; // guards Processes, and keeps a tracked pid unreaped while it is signalled
	std::unordered_map<UUID, PosixProcessInfo> Processes;
	Reaper ChildReaper;
};

ProcessTable& GetTable()
{
	static ProcessTable* s_Table = new ProcessTable();
	return *s_Table;
}

// A failing file action means the system ran out of memory for a tiny list: nothing sensible is left.
void VerifyFileAction(int result, const char* callText)
{
	if (result == 0)
		return;
	VN_CORE_ERROR_TAG(Tag, "{}: {}", callText, std::strerror(result));
	VN_CORE_VERIFY(false, "{}", callText);
}

// Owns a spawn file-action list for the duration of one start.
class FileActions
{
public:
	FileActions() { VerifyFileAction(posix_spawn_file_actions_init(&m_Actions), "posix_spawn_file_actions_init(&actions)"); }
	~FileActions()
	{
		if (const int result = posix_spawn_file_actions_destroy(&m_Actions); result != 0)
			VN_CORE_ERROR_TAG(Tag, "{}: {}", "posix_spawn_file_actions_destroy(&actions)", std::strerror(result));
	}
	FileActions(const FileActions&) = delete;
	FileActions& operator=(const FileActions&) = delete;

	posix_spawn_file_actions_t* Get() { return &m_Actions; }

private:
	posix_spawn_file_actions_t m_Actions;
};

struct ChildPipe
{
	UniqueFd Read;
	UniqueFd Write;
};

// Creates a pipe whose ends are close-on-exec (so no other program started meanwhile inherits them)
// and lie above the standard streams. False (logged) on failure, with nothing left open.
bool CreatePipe(ChildPipe& pipeEnds, const char* callText, const char* readCloseText, const char* writeCloseText)
{
	std::array<int, 2> fds{};
	if (!Platform::ErrnoResult(callText, pipe2(fds.data(), O_CLOEXEC) == -1))
		return false;
	pipeEnds.Read = UniqueFd(fds[0], readCloseText);
	pipeEnds.Write = UniqueFd(fds[1], writeCloseText);
	return pipeEnds.Read.MoveAboveStandardStreams() && pipeEnds.Write.MoveAboveStandardStreams();
}

std::vector<std::string> BuildArgumentVector(const ProcessInfo& info)
{
	std::vector<std::string> arguments;
	arguments.reserve(info.Arguments.size() + 1);
	if (info.FilePathAsFirstArgument)
		arguments.push_back(info.FilePath.string());
	arguments.insert(arguments.end(), info.Arguments.begin(), info.Arguments.end());
	return arguments;
}

std::vector<char*> ToArgv(std::vector<std::string>& arguments)
{
	std::vector<char*> argv;
	argv.reserve(arguments.size() + 1);
	for (std::string& argument : arguments)
		argv.push_back(argument.data());
	argv.push_back(nullptr);
	return argv;
}

UUID MakeUnusedId(const std::unordered_map<UUID, PosixProcessInfo>& processes)
{
	UUID id;
	while (uint64_t(id) == 0 || processes.contains(id))
		id = UUID();
	return id;
}

int32_t ExitCodeFromStatus(int status)
{
	if (WIFEXITED(status))
		return WEXITSTATUS(status);
	if (WIFSIGNALED(status))
		return -WTERMSIG(status);
	return -1;
}

// Writes once with SIGPIPE held back for this thread, so a child that stopped reading gives EPIPE
// instead of ending the editor. A SIGPIPE this write raised is consumed before the mask is restored.
ssize_t WriteWithoutSigpipe(int fd, const void* data, size_t size)
{
	sigset_t pipeSignal;
	sigemptyset(&pipeSignal);
	sigaddset(&pipeSignal, SIGPIPE);
	sigset_t previousMask;
	pthread_sigmask(SIG_BLOCK, &pipeSignal, &previousMask);
	sigset_t pending;
	sigpending(&pending);
	const bool wasPending = sigismember(&pending, SIGPIPE) == 1;

	ssize_t written = 0;
	do
		written = write(fd, data, size);
	while (written < 0 && errno == EINTR);
	const int writeError = errno;

	if (written < 0 && writeError == EPIPE && !wasPending)
	{
		const timespec noWait{};
		while (sigtimedwait(&pipeSignal, nullptr, &noWait) == -1 && errno == EINTR)
		{
		}
	}
	pthread_sigmask(SIG_SETMASK, &previousMask, nullptr);
	errno = writeError;
	return written;
}

ssize_t ReadRetrying(int fd, char* buffer, size_t size)
{
	ssize_t count = 0;
	do
		count = read(fd, buffer, size);
	while (count < 0 && errno == EINTR);
	return count;
}

std::string DrainOutput(int fd)
{
	std::string output;
	std::array<char, 4096> block{};
	for (;;)
	{
		const ssize_t count = ReadRetrying(fd, block.data(), block.size());
		if (count <= 0)
			return output;
		output.append(block.data(), size_t(count));
	}
}

// A child that has already ended (or was reaped by the system) counts as terminated.
void SendTerminate(pid_t pid)
{
	if (kill(pid, SIGTERM) == -1 && errno != ESRCH)
		Platform::ErrnoResult("kill(info.pid, SIGTERM) == -1", true);
}

// Waits until the child has ended without reaping it, so its pid stays reserved for KillProcess.
bool WaitUntilEnded(pid_t pid)
{
	siginfo_t info{};
	for (;;)
	{
		if (waitid(P_PID, id_t(pid), &info, WEXITED | WNOWAIT) == 0)
			return true;
		if (errno != EINTR)
			return false;
	}
}

bool IsSecretOption(std::string_view argument)
{
	return argument == "--token" || argument == "--api-key" || argument == "--password";
}

std::string MaskSecretsInArgument(std::string argument)
{
	for (std::string_view option : { "--token=", "--api-key=", "--password=" })
	{
		if (argument.starts_with(option))
			return std::string(option) + "***";
	}
	static const std::regex s_AddressPassword(R"(([A-Za-z][A-Za-z0-9+.\-]*://[^/@:\s]*):[^/@\s]*@)");
	return std::regex_replace(argument, s_AddressPassword, "$1:***@");
}

std::string QuoteForLog(const std::string& argument)
{
	if (!argument.empty() && argument.find(' ') == std::string::npos)
		return argument;
	return "\"" + argument + "\"";
}

} // namespace

std::vector<std::string> ProcessHelper::SplitArguments(std::string_view commandLine)
{
	std::vector<std::string> tokens;
	std::string token;
	bool insideQuotes = false;
	for (const char character : commandLine)
	{
		if (character == '"')
			insideQuotes = !insideQuotes;
		else if (character == ' ' && !insideQuotes)
		{
			if (!token.empty())
				tokens.push_back(std::exchange(token, {}));
		}
		else
			token.push_back(character);
	}
	if (!token.empty())
		tokens.push_back(std::move(token));
	return tokens;
}

std::string ProcessHelper::FormatCommandLineForLog(const ProcessInfo& info)
{
	std::string line = info.FilePath.string();
	bool maskNext = false;
	for (const std::string& argument : info.Arguments)
	{
		line += ' ';
		line += maskNext ? std::string("***") : QuoteForLog(MaskSecretsInArgument(argument));
		maskNext = IsSecretOption(argument);
	}
	return line;
}

UUID ProcessHelper::StartProcess(const ProcessInfo& info)
{
	ProcessTable& table = GetTable();
	std::lock_guard startLock(table.StartMutex);

	std::vector<std::string> arguments = BuildArgumentVector(info);
	if (arguments.empty())
	{
		VN_CORE_ERROR_TAG(Tag, "posix_spawnp failed for '{}': {}", info.FilePath.string(), EINVAL);
		return UUID(0);
	}
	std::vector<char*> argv = ToArgv(arguments);

	FileActions actions;
	const std::string wdString = info.WorkingDirectory.string();
	if (!wdString.empty())
		VerifyFileAction(posix_spawn_file_actions_addchdir_np(actions.Get(), wdString.c_str()), "posix_spawn_file_actions_addchdir_np(&actions, wdString.c_str())");

	ChildPipe input;
	if (info.RedirectInput)
	{
		if (!CreatePipe(input, "pipe(piperes.data())", "close(piperes[0]) == -1", "close(info.pipe) == -1"))
			return UUID(0);
		// A larger pipe lets a writer of big blocks hand over more per wake-up; the system caps the
		// size (pipe-max-size) and a refusal leaves the default, which works the same, only slower.
		if (info.InputPipeBytes != 0)
			fcntl(input.Write.Get(), F_SETPIPE_SZ, int(std::min<uint64_t>(info.InputPipeBytes, INT32_MAX)));
		VerifyFileAction(posix_spawn_file_actions_adddup2(actions.Get(), input.Read.Get(), STDIN_FILENO), "posix_spawn_file_actions_adddup2(&actions, piperes[0], STDIN_FILENO)");
		VerifyFileAction(posix_spawn_file_actions_addclose(actions.Get(), input.Read.Get()), "posix_spawn_file_actions_addclose(&actions, piperes[0])");
		VerifyFileAction(posix_spawn_file_actions_addclose(actions.Get(), input.Write.Get()), "posix_spawn_file_actions_addclose(&actions, piperes[1])");
	}

	ChildPipe output;
	if (info.RedirectOutput)
	{
		if (!CreatePipe(output, "pipe(outputPipeRes.data())", "close(info.outputPipe) == -1", "close(outputPipeRes[1]) == -1"))
			return UUID(0);
		VerifyFileAction(posix_spawn_file_actions_adddup2(actions.Get(), output.Write.Get(), STDOUT_FILENO), "posix_spawn_file_actions_adddup2(&actions, outputPipeRes[1], STDOUT_FILENO)");
		VerifyFileAction(posix_spawn_file_actions_adddup2(actions.Get(), output.Write.Get(), STDERR_FILENO), "posix_spawn_file_actions_adddup2(&actions, outputPipeRes[1], STDERR_FILENO)");
		VerifyFileAction(posix_spawn_file_actions_addclose(actions.Get(), output.Read.Get()), "posix_spawn_file_actions_addclose(&actions, outputPipeRes[0])");
		VerifyFileAction(posix_spawn_file_actions_addclose(actions.Get(), output.Write.Get()), "posix_spawn_file_actions_addclose(&actions, outputPipeRes[1])");
	}

	if (Platform::HasEnvironmentVariable("VORNA_TRACE_SUBPROCESS"))
		VN_CORE_TRACE_TAG(Tag, FormatCommandLineForLog(info));

	pid_t pid = -1;
	const int spawnError = posix_spawnp(&pid, argv[0], actions.Get(), nullptr, argv.data(), environ);
	if (spawnError != 0)
	{
		VN_CORE_ERROR_TAG(Tag, "posix_spawnp failed for '{}': {}", info.FilePath.string(), spawnError);
		return UUID(0);
	}

	// The child has its own copies now; keeping ours would hide the end of its input and output.
	input.Read.Reset();
	output.Write.Reset();

	PosixProcessInfo process;
	process.Pid = pid;
	if (input.Write.IsOpen())
		process.Input = std::make_shared<UniqueFd>(std::move(input.Write));
	if (output.Read.IsOpen())
		process.Output = std::make_shared<UniqueFd>(std::move(output.Read));

	std::lock_guard tableLock(table.TableMutex);
	const UUID id = MakeUnusedId(table.Processes);
	table.Processes.emplace(id, std::move(process));
	return id;
}

ProcessResult ProcessHelper::WaitProcess(UUID id)
{
	ProcessTable& table = GetTable();
	pid_t pid = -1;
	SharedPipeEnd output;
	{
		std::lock_guard lock(table.TableMutex);
		auto it = table.Processes.find(id);
		if (it == table.Processes.end() || it->second.BeingWaited)
		{
			VN_CORE_WARN_TAG(Tag, "WaitProcess: untracked process UUID {} (likely a failed StartProcess)", id);
			return {};
		}
		// The entry stays in the table until the child is reaped, so KillProcess still reaches it.
		it->second.BeingWaited = true;
		pid = it->second.Pid;
		output = it->second.Output;
	}

	ProcessResult result;
	if (output)
	{
		result.Output = DrainOutput(output->Get());
		std::lock_guard lock(table.TableMutex);
		if (auto it = table.Processes.find(id); it != table.Processes.end())
			it->second.Output.reset();
		output.reset();
	}

	const bool ended = WaitUntilEnded(pid);

	std::lock_guard lock(table.TableMutex);
	if (ended)
	{
		int status = 0;
		if (waitpid(pid, &status, WNOHANG) == pid)
			result.ExitCode = ExitCodeFromStatus(status);
	}
	// Removing the entry closes the input pipe when it is still open.
	table.Processes.erase(id);
	return result;
}

void ProcessHelper::DestroyProcess(UUID id, [[maybe_unused]] uint32_t exitCode)
{
	ProcessTable& table = GetTable();
	PosixProcessInfo process;
	{
		std::lock_guard lock(table.TableMutex);
		auto it = table.Processes.find(id);
		if (it == table.Processes.end())
		{
			VN_CORE_WARN_TAG(Tag, "DestroyProcess: untracked process UUID {} (likely a failed StartProcess)", id);
			return;
		}
		SendTerminate(it->second.Pid);
		if (it->second.BeingWaited)
		{
			// The waiting call reaps the child and forgets it; only let go of the pipes here.
			it->second.Input.reset();
			it->second.Output.reset();
			return;
		}
		process = std::move(it->second);
		table.Processes.erase(it);
	}
	process.Input.reset();
	process.Output.reset();
	table.ChildReaper.Add(process.Pid);
}

void ProcessHelper::KillProcess(UUID id)
{
	ProcessTable& table = GetTable();
	std::lock_guard lock(table.TableMutex);
	auto it = table.Processes.find(id);
	if (it != table.Processes.end())
		kill(it->second.Pid, SIGKILL);
}

bool ProcessHelper::WriteProcess(UUID id, const void* data, size_t size)
{
	ProcessTable& table = GetTable();
	SharedPipeEnd input;
	{
		std::lock_guard lock(table.TableMutex);
		auto it = table.Processes.find(id);
		if (it == table.Processes.end())
		{
			VN_CORE_WARN_TAG(Tag, "WriteProcess: untracked process UUID {}!", id);
			return false;
		}
		if (!it->second.Input)
		{
			VN_CORE_WARN_TAG(Tag, "WriteProcess: pipe already closed for UUID {}!", id);
			return false;
		}
		input = it->second.Input;
	}

	const ssize_t written = WriteWithoutSigpipe(input->Get(), data, size);
	if (written < 0 || size_t(written) != size)
	{
		VN_CORE_WARN_TAG(Tag, "WriteProcess: write failed (errno={}, written={}/{})", errno, int64_t(written), size);
		return false;
	}
	return true;
}

uint64_t ProcessHelper::ReadProcessOutput(UUID id, char* buffer, size_t size)
{
	ProcessTable& table = GetTable();
	SharedPipeEnd output;
	{
		std::lock_guard lock(table.TableMutex);
		auto it = table.Processes.find(id);
		if (it == table.Processes.end() || !it->second.Output)
			return 0;
		output = it->second.Output;
	}
	const ssize_t count = ReadRetrying(output->Get(), buffer, size);
	return count < 0 ? 0 : uint64_t(count);
}

void ProcessHelper::CloseProcessInput(UUID id)
{
	ProcessTable& table = GetTable();
	std::lock_guard lock(table.TableMutex);
	auto it = table.Processes.find(id);
	if (it == table.Processes.end())
	{
		VN_CORE_WARN_TAG(Tag, "CloseProcessInput: untracked process UUID {}", id);
		return;
	}
	if (!it->second.Input)
	{
		VN_CORE_WARN_TAG(Tag, "CloseProcessInput: pipe already closed for UUID {}", id);
		return;
	}
	// Closes at once unless a write is still in progress, in which case it closes when that ends.
	it->second.Input.reset();
}

bool ProcessHelper::OpenURL(std::string_view url)
{
	return IsWebAddress(url) && ShellLaunch(std::string(url)) != -1;
}

int32_t ProcessHelper::ShellLaunch(const std::string& target)
{
	// xdg-open hands any other scheme to whatever program claims it, so only web addresses and
	// files or folders that exist are opened. The target is not logged: it may carry a token.
	std::error_code error;
	if (!IsWebAddress(target) && !std::filesystem::exists(target, error))
	{
		VN_CORE_WARN_TAG("ProcessHelper", "ShellLaunch refused a target that is neither an http(s) address nor an existing path");
		return -1;
	}

	// A target that starts with a dash would be read as an option of xdg-open.
	std::string argument = target.starts_with('-') ? "./" + target : target;
	std::string program = "xdg-open";
	std::array<char*, 3> argv = { program.data(), argument.data(), nullptr };

	pid_t pid = -1;
	if (posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0)
		return -1;
	int status = 0;
	pid_t waited = -1;
	do
		waited = waitpid(pid, &status, 0);
	while (waited == -1 && errno == EINTR);
	return int32_t(waited);
}

} // namespace Vorna
