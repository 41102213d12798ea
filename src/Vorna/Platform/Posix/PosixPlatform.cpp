#include "Vorna/Platform/Platform.h"

#include "Vorna/Core/Log.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <optional>
#include <system_error>
#include <vector>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace Vorna {

namespace {

struct ClockData
{
	clockid_t ClockId = CLOCK_REALTIME;
	int64_t Start = 0;
	static constexpr uint64_t NanosecondsPerSecond = 1'000'000'000;
};

ClockData s_Clock;

int64_t ReadClockNanoseconds(clockid_t clockId)
{
	timespec now{};
	clock_gettime(clockId, &now);
	return int64_t(now.tv_sec) * int64_t(ClockData::NanosecondsPerSecond) + now.tv_nsec;
}

bool HasDisplay()
{
	return Platform::HasEnvironmentVariable("DISPLAY") || Platform::HasEnvironmentVariable("WAYLAND_DISPLAY");
}

// Runs a program with its argument vector (no shell, so nothing in the arguments can change what
// runs), discarding its error output, and waits for it. Returns its exit status, or -1 when it
// could not be started or did not exit normally.
int RunDialogProgram(const std::vector<std::string>& arguments)
{
	std::vector<char*> argv;
	argv.reserve(arguments.size() + 1);
	for (const std::string& argument : arguments)
		argv.push_back(const_cast<char*>(argument.c_str()));
	argv.push_back(nullptr);

	posix_spawn_file_actions_t actions;
	posix_spawn_file_actions_init(&actions);
	posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);

	pid_t pid = -1;
	const int spawnError = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
	posix_spawn_file_actions_destroy(&actions);
	if (spawnError != 0)
		return -1;

	int status = 0;
	while (waitpid(pid, &status, 0) < 0)
	{
		if (errno != EINTR)
			return -1;
	}
	return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Maps a dialog program's exit status to a dialog result; nullopt when the program did not answer.
std::optional<int32_t> InterpretDialogStatus(int status, MessageDialogType type)
{
	if (type == MessageDialogType::Question)
	{
		if (status == 0)
			return MessageDialogResult::Yes;
		if (status == 1)
			return MessageDialogResult::No;
		return std::nullopt;
	}
	if (status == 0)
		return MessageDialogResult::Shown;
	return std::nullopt;
}

} // namespace

void Platform::Init()
{
	s_Clock.ClockId = CLOCK_REALTIME;
	timespec probe{};
	if (clock_gettime(CLOCK_MONOTONIC, &probe) == 0)
		s_Clock.ClockId = CLOCK_MONOTONIC;
	s_Clock.Start = ReadClockNanoseconds(s_Clock.ClockId);
}

double Platform::GetTime()
{
	return double(ReadClockNanoseconds(s_Clock.ClockId) - s_Clock.Start) / double(ClockData::NanosecondsPerSecond);
}

int32_t Platform::ShowMessageDialog(const std::string& title, const std::string& message, MessageDialogType type)
{
	const bool question = type == MessageDialogType::Question;
	if (HasDisplay())
	{
		const std::vector<std::vector<std::string>> programs = {
			{ "zenity", question ? "--question" : "--error", "--title=" + title, "--text=" + message, "--no-wrap" },
			{ "kdialog", "--title", title, question ? "--yesno" : "--error", message },
		};
		for (const auto& program : programs)
		{
			if (std::optional<int32_t> result = InterpretDialogStatus(RunDialogProgram(program), type))
				return *result;
		}
	}

	std::string line = "[" + title + "] " + message + "\n";
	WriteDebugTrace(line);
	// Nobody could be asked: a question must not be taken as consent.
	return question ? MessageDialogResult::No : MessageDialogResult::Shown;
}

std::string Platform::GetEnvironmentVariable(const std::string& name)
{
	const char* value = std::getenv(name.c_str());
	return value ? std::string(value) : std::string();
}

std::string Platform::GetEnvironmentVariable(const std::string& name, const std::string& fallback)
{
	return HasEnvironmentVariable(name) ? GetEnvironmentVariable(name) : fallback;
}

bool Platform::HasEnvironmentVariable(const std::string& name)
{
	const char* value = std::getenv(name.c_str());
	return value && value[0] != '\0';
}

bool Platform::SetProcessEnvironmentVariable(const std::string& name, const std::string& value)
{
	return setenv(name.c_str(), value.c_str(), 1) == 0;
}

bool Platform::SetPersistentEnvironmentVariable(const std::string& name, const std::string& value)
{
	return SetProcessEnvironmentVariable(name, value);
}

bool Platform::UnsetProcessEnvironmentVariable(const std::string& name)
{
	return unsetenv(name.c_str()) == 0;
}

bool Platform::IsDebuggerAttached()
{
	std::ifstream status("/proc/self/status");
	std::string line;
	constexpr std::string_view key = "TracerPid:";
	while (std::getline(status, line))
	{
		if (line.starts_with(key))
			return std::strtol(line.c_str() + key.size(), nullptr, 10) != 0;
	}
	return false;
}

void Platform::WriteDebugTrace(std::string_view text)
{
	if (text.empty())
		return;
	[[maybe_unused]] ssize_t written = write(STDERR_FILENO, text.data(), text.size());
}

std::string Platform::GetCurrentDateTimeString()
{
	const std::time_t now = std::time(nullptr);
	std::tm local{};
	localtime_r(&now, &local);
	return fmt::format("{}{:02}{:02}{:02}{:02}", local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min);
}

uint64_t Platform::GetCurrentDateTimeU64()
{
	return std::strtoull(GetCurrentDateTimeString().c_str(), nullptr, 10);
}

bool Platform::ErrnoResult(std::string_view expression, bool failed, std::source_location location)
{
	if (!failed)
		return true;
	const int error = errno;
	Log::PrintMessage(Log::Type::Core, Log::Level::Error, "{}:{} {}: {}", location.file_name(), location.line(), expression, std::error_code(error, std::generic_category()).message());
	return false;
}

} // namespace Vorna
