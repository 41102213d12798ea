#include "Vorna/Platform/ProcessHelper.h"

#include "Vorna/Core/Log.h"
#include "Vorna/Editor/EditorLog.h"
#include "Vorna/Platform/Platform.h"

#include "Support/TestFiles.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <spdlog/spdlog.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <thread>

#include <unistd.h>

namespace Vorna {

namespace {

using namespace std::chrono_literals;

// Open descriptors and what they refer to, so a leak names itself in the failure message.
std::map<int, std::string> OpenDescriptors()
{
	std::map<int, std::string> descriptors;
	for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd"))
	{
		std::error_code error;
		const std::filesystem::path target = std::filesystem::read_symlink(entry.path(), error);
		descriptors.emplace(std::stoi(entry.path().filename().string()), target.string());
	}
	return descriptors;
}

// Processes whose parent is this one, whether running or zombies not yet reaped.
int CountChildren()
{
	int children = 0;
	for (const auto& entry : std::filesystem::directory_iterator("/proc"))
	{
		std::ifstream stat(entry.path() / "stat");
		std::string line;
		if (!std::getline(stat, line))
			continue;
		// "pid (name) state ppid ...": the name may hold spaces, so read after the last ')'.
		std::istringstream rest(line.substr(line.rfind(')') + 1));
		char state = 0;
		int parent = 0;
		if (rest >> state >> parent && parent == getpid())
			++children;
	}
	return children;
}

bool WaitForNoChildren()
{
	for (int attempt = 0; attempt < 250; ++attempt)
	{
		if (CountChildren() == 0)
			return true;
		std::this_thread::sleep_for(20ms);
	}
	return false;
}

ProcessInfo Command(std::filesystem::path program, std::vector<std::string> arguments)
{
	ProcessInfo info;
	info.FilePath = std::move(program);
	info.Arguments = std::move(arguments);
	return info;
}

ProcessResult RunToEnd(ProcessInfo info)
{
	info.RedirectOutput = true;
	const UUID id = ProcessHelper::StartProcess(info);
	EXPECT_NE(uint64_t(id), 0u);
	return ProcessHelper::WaitProcess(id);
}

} // namespace

class ProcessHelperTest : public ::testing::Test
{
protected:
	void SetUp() override
	{
		Log::Init();
		// The editor log opens its backing file on first use, which may fall inside a descriptor count.
		EditorLog::Get();
	}
	void TearDown() override { Log::Shutdown(); }

	static std::string ReadCoreLog()
	{
		Log::GetCoreLogger()->flush();
		return TestSupport::ReadTextFile(Log::GetLogsDirectory() / "VORNA.log");
	}
};

struct SplitCase
{
	const char* CommandLine;
	std::vector<std::string> Expected;
};

TEST(ProcessHelperSplitTest, SplitsAtSpacesOutsideQuotes)
{
	const SplitCase cases[] = {
		{ "-i \"a b.mp4\"  rawvideo", { "-i", "a b.mp4", "rawvideo" } },
		{ "x\"y z\"w", { "xy zw" } },
		{ "\"\"", {} },
		{ "", {} },
		{ "   a   b  ", { "a", "b" } },
		{ "a\tb", { "a\tb" } },                  // only the space separates
		{ "a \"b c", { "a", "b c" } },           // an unbalanced quote keeps the rest together
		{ "\\\"a b\\\"", { "\\a b\\" } },        // backslash is no escape
	};
	for (const SplitCase& c : cases)
		EXPECT_EQ(ProcessHelper::SplitArguments(c.CommandLine), c.Expected) << c.CommandLine;
}

TEST(ProcessHelperSplitTest, TraceLineMasksSecrets)
{
	const std::pair<std::vector<std::string>, const char*> cases[] = {
		{ { "--token", "abc", "--api-key", "k1", "--password", "pw", "next" }, "git --token *** --api-key *** --password *** next" },
		{ { "--token=abc", "--api-key=k1", "--password=pw" }, "git --token=*** --api-key=*** --password=***" },
		{ { "clone", "https://alice:s3cret@example.com/repo.git" }, "git clone https://alice:***@example.com/repo.git" },
		{ { "rtsp://cam:pw@10.0.0.2/stream", "a b" }, "git rtsp://cam:***@10.0.0.2/stream \"a b\"" },
		{ { "https://alice@example.com/x", "user:name" }, "git https://alice@example.com/x user:name" },
	};
	for (const auto& [arguments, expected] : cases)
		EXPECT_EQ(ProcessHelper::FormatCommandLineForLog(Command("git", arguments)), expected);
}

TEST_F(ProcessHelperTest, ArgumentsReachTheProgramWhole)
{
	// Quotes, spaces and option-like text in one argument never turn into more arguments.
	const ProcessResult result = RunToEnd(Command("printf", { "[%s]", "a b", "\"--x\" y", "-o out", "" }));
	EXPECT_EQ(result.ExitCode, 0);
	EXPECT_EQ(result.Output, "[a b][\"--x\" y][-o out][]");
}

TEST_F(ProcessHelperTest, ExitCodes)
{
	const std::pair<const char*, int32_t> cases[] = {
		{ "exit 0", 0 },
		{ "exit 3", 3 },
		{ "exit 255", 255 },
		{ "kill -9 $$", -9 },
		{ "kill -15 $$", -15 },
	};
	for (const auto& [script, expected] : cases)
		EXPECT_EQ(RunToEnd(Command("sh", { "-c", script })).ExitCode, expected) << script;
}

TEST_F(ProcessHelperTest, OutputAndErrorShareThePipeAndWorkingDirectoryApplies)
{
	const std::filesystem::path folder = std::filesystem::canonical(std::filesystem::temp_directory_path());
	ProcessInfo info = Command("sh", { "-c", "pwd; echo oops >&2" });
	info.WorkingDirectory = folder;
	EXPECT_EQ(RunToEnd(info).Output, folder.string() + "\noops\n");
}

TEST_F(ProcessHelperTest, WithoutFilePathTheFirstArgumentNamesTheProgram)
{
	ProcessInfo info = Command("ignored-name", { "sh", "-c", "exit 4" });
	info.FilePathAsFirstArgument = false;
	EXPECT_EQ(RunToEnd(info).ExitCode, 4);

	info.Arguments.clear();
	EXPECT_EQ(uint64_t(ProcessHelper::StartProcess(info)), 0u);
}

TEST_F(ProcessHelperTest, MissingProgramFailsCleanly)
{
	const std::map<int, std::string> before = OpenDescriptors();
	ProcessInfo info = Command("vorna-no-such-program", {});
	info.RedirectInput = true;
	info.RedirectOutput = true;
	EXPECT_EQ(uint64_t(ProcessHelper::StartProcess(info)), 0u);
	EXPECT_EQ(OpenDescriptors(), before);
	EXPECT_THAT(ReadCoreLog(), ::testing::HasSubstr(fmt::format("[ProcessHelper] posix_spawnp failed for 'vorna-no-such-program': {}", ENOENT)));
}

TEST_F(ProcessHelperTest, ManyStartsLeaveNoDescriptorAndNoChildBehind)
{
	const std::map<int, std::string> before = OpenDescriptors();
	for (int i = 0; i < 1000; ++i)
	{
		ProcessInfo info = Command("true", {});
		info.RedirectInput = i % 2 == 0;
		info.RedirectOutput = i % 3 != 0;
		const UUID id = ProcessHelper::StartProcess(info);
		ASSERT_NE(uint64_t(id), 0u) << "start " << i << ": " << ReadCoreLog();
		if (i % 4 == 0)
			ProcessHelper::DestroyProcess(id, 1);
		else
			ASSERT_EQ(ProcessHelper::WaitProcess(id).ExitCode, 0) << "start " << i << ": " << ReadCoreLog();
	}
	EXPECT_EQ(OpenDescriptors(), before);
	EXPECT_TRUE(WaitForNoChildren()) << CountChildren() << " children left";
}

TEST_F(ProcessHelperTest, LargeOutputArrivesWholeWithoutDeadlock)
{
	constexpr size_t size = 1024 * 1024;
	const ProcessResult result = RunToEnd(Command("head", { "-c", std::to_string(size), "/dev/zero" }));
	EXPECT_EQ(result.ExitCode, 0);
	ASSERT_EQ(result.Output.size(), size);
	EXPECT_EQ(result.Output.find_first_not_of('\0'), std::string::npos);
}

TEST_F(ProcessHelperTest, ConversationThroughBothPipes)
{
	ProcessInfo info = Command("cat", {});
	info.RedirectInput = true;
	info.RedirectOutput = true;
	const UUID id = ProcessHelper::StartProcess(info);
	ASSERT_NE(uint64_t(id), 0u);

	const std::string line = "hello\n";
	ASSERT_TRUE(ProcessHelper::WriteProcess(id, line.data(), line.size()));
	std::array<char, 64> buffer{};
	ASSERT_EQ(ProcessHelper::ReadProcessOutput(id, buffer.data(), buffer.size()), line.size());
	EXPECT_EQ(std::string(buffer.data(), line.size()), line);

	ProcessHelper::CloseProcessInput(id);
	EXPECT_EQ(ProcessHelper::ReadProcessOutput(id, buffer.data(), buffer.size()), 0u) << "cat ends at the end of its input";
	EXPECT_FALSE(ProcessHelper::WriteProcess(id, line.data(), line.size()));
	ProcessHelper::CloseProcessInput(id);

	const ProcessResult result = ProcessHelper::WaitProcess(id);
	EXPECT_EQ(result.ExitCode, 0);
	EXPECT_EQ(result.Output, "");

	const ProcessResult again = ProcessHelper::WaitProcess(id);
	EXPECT_EQ(again.ExitCode, -1);
	EXPECT_EQ(again.Output, "");

	const std::string log = ReadCoreLog();
	EXPECT_THAT(log, ::testing::HasSubstr(fmt::format("WriteProcess: pipe already closed for UUID {}!", uint64_t(id))));
	EXPECT_THAT(log, ::testing::HasSubstr(fmt::format("CloseProcessInput: pipe already closed for UUID {}", uint64_t(id))));
	EXPECT_THAT(log, ::testing::HasSubstr(fmt::format("WaitProcess: untracked process UUID {} (likely a failed StartProcess)", uint64_t(id))));
}

TEST_F(ProcessHelperTest, PipesWorkWhenTheEditorStartedWithoutStandardStreams)
{
	// With the standard streams closed, new pipes get descriptors 0, 1 and 2.
	const int savedStreams[] = { dup(STDIN_FILENO), dup(STDOUT_FILENO), dup(STDERR_FILENO) };
	close(STDIN_FILENO);
	close(STDOUT_FILENO);
	close(STDERR_FILENO);

	ProcessInfo info = Command("cat", {});
	info.RedirectInput = true;
	info.RedirectOutput = true;
	const UUID id = ProcessHelper::StartProcess(info);
	const bool written = ProcessHelper::WriteProcess(id, "ping", 4);
	ProcessHelper::CloseProcessInput(id);
	const ProcessResult result = ProcessHelper::WaitProcess(id);

	for (int stream = 0; stream < 3; ++stream)
	{
		dup2(savedStreams[stream], stream);
		close(savedStreams[stream]);
	}
	EXPECT_TRUE(written);
	EXPECT_EQ(result.ExitCode, 0);
	EXPECT_EQ(result.Output, "ping");
}

TEST_F(ProcessHelperTest, UntrackedIds)
{
	const UUID unknown(12345);
	char byte = 0;
	ProcessHelper::KillProcess(unknown);
	EXPECT_EQ(ProcessHelper::ReadProcessOutput(unknown, &byte, 1), 0u);
	const std::string quiet = ReadCoreLog();
	EXPECT_THAT(quiet, ::testing::Not(::testing::HasSubstr("12345")));

	EXPECT_FALSE(ProcessHelper::WriteProcess(unknown, &byte, 1));
	ProcessHelper::CloseProcessInput(unknown);
	ProcessHelper::DestroyProcess(unknown, 1);
	const std::string log = ReadCoreLog();
	EXPECT_THAT(log, ::testing::HasSubstr("WriteProcess: untracked process UUID 12345!"));
	EXPECT_THAT(log, ::testing::HasSubstr("CloseProcessInput: untracked process UUID 12345"));
	EXPECT_THAT(log, ::testing::HasSubstr("DestroyProcess: untracked process UUID 12345 (likely a failed StartProcess)"));
}

TEST_F(ProcessHelperTest, WritingToAChildThatStoppedReadingFailsWithoutSignal)
{
	ProcessInfo info = Command("true", {});
	info.RedirectInput = true;
	const UUID id = ProcessHelper::StartProcess(info);
	ASSERT_NE(uint64_t(id), 0u);

	// Once `true` has ended nobody reads the pipe: the write must fail, not end this process.
	const std::string block(1024, 'x');
	bool failed = false;
	for (int attempt = 0; attempt < 500 && !failed; ++attempt)
	{
		failed = !ProcessHelper::WriteProcess(id, block.data(), block.size());
		std::this_thread::sleep_for(10ms);
	}
	EXPECT_TRUE(failed);
	EXPECT_EQ(ProcessHelper::WaitProcess(id).ExitCode, 0);
	EXPECT_THAT(ReadCoreLog(), ::testing::HasSubstr(fmt::format("WriteProcess: write failed (errno={}, written=-1/1024)", EPIPE)));
}

TEST_F(ProcessHelperTest, KillReachesAChildAnotherThreadWaitsFor)
{
	ProcessInfo info = Command("sleep", { "30" });
	info.RedirectOutput = true;
	const UUID id = ProcessHelper::StartProcess(info);
	ASSERT_NE(uint64_t(id), 0u);

	ProcessResult result;
	std::thread waiter([&] { result = ProcessHelper::WaitProcess(id); });
	std::this_thread::sleep_for(200ms);
	ProcessHelper::KillProcess(id);
	waiter.join();
	EXPECT_EQ(result.ExitCode, -9);
	EXPECT_TRUE(WaitForNoChildren());
}

TEST_F(ProcessHelperTest, DestroyWhileReadingAndAfterExitLeavesNothingBehind)
{
	const std::map<int, std::string> before = OpenDescriptors();

	ProcessInfo info = Command("sh", { "-c", "while :; do echo tick; sleep 0.01; done" });
	info.RedirectInput = true;
	info.RedirectOutput = true;
	const UUID running = ProcessHelper::StartProcess(info);
	ASSERT_NE(uint64_t(running), 0u);
	std::thread reader([running] {
		std::array<char, 256> buffer{};
		while (ProcessHelper::ReadProcessOutput(running, buffer.data(), buffer.size()) > 0)
		{
		}
	});
	std::this_thread::sleep_for(100ms);
	ProcessHelper::DestroyProcess(running, 1);
	reader.join();

	// A child that has already ended is destroyed as well, without complaint.
	const UUID ended = ProcessHelper::StartProcess(Command("true", {}));
	ASSERT_NE(uint64_t(ended), 0u);
	std::this_thread::sleep_for(100ms);
	ProcessHelper::DestroyProcess(ended, 1);

	EXPECT_TRUE(WaitForNoChildren());
	EXPECT_EQ(OpenDescriptors(), before);
}

TEST_F(ProcessHelperTest, TraceLogsTheCommandWithoutSecrets)
{
	ASSERT_TRUE(Platform::SetProcessEnvironmentVariable("VORNA_TRACE_SUBPROCESS", "1"));
	RunToEnd(Command("true", { "--token", "tok-123", "{}" }));
	ASSERT_TRUE(Platform::UnsetProcessEnvironmentVariable("VORNA_TRACE_SUBPROCESS"));

	const std::string log = ReadCoreLog();
	EXPECT_THAT(log, ::testing::HasSubstr("[ProcessHelper] true --token *** {}"));
	EXPECT_THAT(log, ::testing::Not(::testing::HasSubstr("tok-123")));
}

TEST_F(ProcessHelperTest, ShellLaunchHandsTheTargetToXdgOpenAsOneArgument)
{
	const std::filesystem::path folder = std::filesystem::temp_directory_path() / "fake-xdg-open";
	std::filesystem::create_directories(folder);
	const std::filesystem::path record = folder / "arguments.txt";
	{
		std::ofstream script(folder / "xdg-open");
		script << "#!/bin/sh\nprintf '%s|' \"$@\" > '" << record.string() << "'\n";
	}
	std::filesystem::permissions(folder / "xdg-open", std::filesystem::perms::owner_all);
	const std::string path = Platform::GetEnvironmentVariable("PATH");
	ASSERT_TRUE(Platform::SetProcessEnvironmentVariable("PATH", folder.string() + ":" + path));

	EXPECT_GT(ProcessHelper::ShellLaunch("https://example.com/a b?x=\"1\""), 0);
	EXPECT_EQ(TestSupport::ReadTextFile(record), "https://example.com/a b?x=\"1\"|");
	// A file whose name starts with a dash is still a file, not an option.
	const std::filesystem::path workingDirectory = std::filesystem::current_path();
	std::filesystem::current_path(folder);
	std::ofstream(folder / "--version").put('x');
	EXPECT_GT(ProcessHelper::ShellLaunch("--version"), 0);
	EXPECT_EQ(TestSupport::ReadTextFile(record), "./--version|");
	std::filesystem::current_path(workingDirectory);

	// Neither a web address nor an existing path: refused before anything starts.
	for (const char* refused : { "--missing", "file:///etc/passwd", "javascript:alert(1)", "ftp://example.com/x" })
		EXPECT_EQ(ProcessHelper::ShellLaunch(refused), -1) << refused;

	ASSERT_TRUE(Platform::SetProcessEnvironmentVariable("PATH", folder.string()));
	std::filesystem::remove(folder / "xdg-open");
	EXPECT_EQ(ProcessHelper::ShellLaunch(folder.string()), -1);
	ASSERT_TRUE(Platform::SetProcessEnvironmentVariable("PATH", path));
}

} // namespace Vorna
