#include "Vorna/CrashReporter/ChildProcess.h"
#include "Vorna/CrashReporter/CrashpadDatabase.h"
#include "Vorna/CrashReporter/HangWatch.h"
#include "Support/TemporaryFolder.h"
#include "Support/TestPaths.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

using namespace Vorna;
using namespace std::chrono_literals;
namespace fs = std::filesystem;

namespace {

// Everything read from a pipe until it ends or the time runs out.
std::string ReadAll(int fd, std::chrono::milliseconds limit)
{
	std::string text;
	const auto deadline = std::chrono::steady_clock::now() + limit;
	while (std::chrono::steady_clock::now() < deadline)
	{
		pollfd entry { fd, POLLIN, 0 };
		if (poll(&entry, 1, 50) != 1)
			continue;
		char buffer[256];
		const ssize_t count = read(fd, buffer, sizeof(buffer));
		if (count <= 0)
			break;
		text.append(buffer, static_cast<size_t>(count));
	}
	return text;
}

// The crash host started as a supervised child, with this test in the supervisor's place: the
// test holds the event pipe's read end, the control pipe's write end and the wake-up's write end.
class SupervisedHostTest : public TestSupport::TemporaryFolderTest
{
protected:
	void TearDown() override
	{
		m_Host.Kill();
		for (int fd : { m_Events, m_Control, m_Wakeup, m_Output })
			if (fd >= 0)
				close(fd);
		TemporaryFolderTest::TearDown();
	}

	void StartHost(std::vector<std::string> arguments)
	{
		int events[2], control[2], wakeup[2], output[2];
		ASSERT_EQ(pipe2(events, O_CLOEXEC), 0);
		ASSERT_EQ(pipe2(control, O_CLOEXEC), 0);
		ASSERT_EQ(pipe2(wakeup, O_CLOEXEC), 0);
		ASSERT_EQ(pipe2(output, O_CLOEXEC), 0);
		const std::string program = TestSupport::CrashHostProgramPath().string();
		arguments.insert(arguments.begin(), { program, "--supervise", "--storage=" + m_Root.string() });
		std::vector<char*> argv;
		for (std::string& argument : arguments)
			argv.push_back(argument.data());
		argv.push_back(nullptr);

		// The child's ends land on fixed numbers, as an inherited descriptor would.
		posix_spawn_file_actions_t actions;
		posix_spawn_file_actions_init(&actions);
		posix_spawn_file_actions_adddup2(&actions, output[1], STDOUT_FILENO);
		posix_spawn_file_actions_adddup2(&actions, events[1], 60);
		posix_spawn_file_actions_adddup2(&actions, control[0], 61);
		posix_spawn_file_actions_adddup2(&actions, wakeup[0], 62);
		std::vector<std::string> environment = { "VORNA_SUPERVISED_CHILD=1", "VORNA_DUMP_PIPE_HANDLE=60", "VORNA_CONTROL_PIPE_HANDLE=61",
			"VORNA_SCREENSHOT_DONE_HANDLE=62", "ASAN_OPTIONS=detect_leaks=0" };
		std::vector<char*> envp;
		for (std::string& variable : environment)
			envp.push_back(variable.data());
		envp.push_back(nullptr);
		pid_t pid = 0;
		ASSERT_EQ(posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), envp.data()), 0);
		posix_spawn_file_actions_destroy(&actions);
		m_Host = ChildProcess::Adopt(pid);
		for (int fd : { events[1], control[0], wakeup[0], output[1] })
			close(fd);
		m_Events = events[0];
		m_Control = control[1];
		m_Wakeup = wakeup[1];
		m_Output = output[0];
		ASSERT_TRUE(ReadLine().starts_with("ready "));
	}

	std::string ReadLine()
	{
		std::string line;
		char c = 0;
		pollfd entry { m_Output, POLLIN, 0 };
		while (poll(&entry, 1, 20000) == 1 && read(m_Output, &c, 1) == 1 && c != '\n')
			line.push_back(c);
		return line;
	}

	std::optional<ChildProcess::ExitInfo> WaitForExit(std::chrono::milliseconds limit)
	{
		const auto deadline = std::chrono::steady_clock::now() + limit;
		while (std::chrono::steady_clock::now() < deadline)
		{
			if (auto exit = m_Host.CheckExit())
				return exit;
			std::this_thread::sleep_for(10ms);
		}
		return std::nullopt;
	}

	CrashpadDatabase Database() const { return CrashpadDatabase(m_Root / "Crashpad"); }

	ChildProcess m_Host;
	int m_Events = -1;
	int m_Control = -1;
	int m_Wakeup = -1;
	int m_Output = -1;
};

} // namespace

TEST_F(SupervisedHostTest, HeartbeatsAtSixtyFramesASecondSendOneAByte)
{
	StartHost({ "--heartbeats=5" });
	const std::string bytes = ReadAll(m_Events, 5500ms);
	const auto beats = std::count(bytes.begin(), bytes.end(), 'H');
	EXPECT_GE(beats, 4);
	EXPECT_LE(beats, 6);
	EXPECT_EQ(ReadLine(), "active 1");
}

TEST_F(SupervisedHostTest, AGoneSupervisorMakesTheClientInactiveAndNeverEndsIt)
{
	StartHost({ "--heartbeats=2" });
	close(m_Events); // the supervisor has gone: the next heartbeat write fails, SIGPIPE is ignored
	m_Events = -1;
	EXPECT_EQ(ReadLine(), "active 0");
	const auto exit = WaitForExit(10s);
	ASSERT_TRUE(exit);
	EXPECT_FALSE(exit->Signalled);
	EXPECT_EQ(exit->Code, 0);
}

TEST_F(SupervisedHostTest, ATriggerWritesOneDumpAndAnswersOnce)
{
	StartHost({ "--sleep=30" });
	const uint64_t before = Database().GetPendingCount();
	ASSERT_EQ(write(m_Control, "T", 1), 1);
	const std::string bytes = ReadAll(m_Events, 3000ms);
	EXPECT_EQ(std::count(bytes.begin(), bytes.end(), 'A'), 1) << bytes;
	EXPECT_EQ(Database().GetPendingCount(), before + 1);
	EXPECT_FALSE(m_Host.CheckExit()); // still alive
}

TEST_F(SupervisedHostTest, TwoThreadsFaultingNotifyOnceAndStillEndByTheSignal)
{
	StartHost({ "--crash=segv-two-threads" });
	std::string bytes;
	const auto deadline = std::chrono::steady_clock::now() + 10s;
	while (bytes.find('C') == std::string::npos && std::chrono::steady_clock::now() < deadline)
		bytes += ReadAll(m_Events, 100ms);
	ASSERT_NE(bytes.find('C'), std::string::npos);
	ASSERT_EQ(write(m_Wakeup, "\1", 1), 1); // the screenshot is taken: let the crash go on
	const auto exit = WaitForExit(20s);
	ASSERT_TRUE(exit);
	EXPECT_TRUE(exit->Signalled);
	EXPECT_EQ(exit->Code, SIGSEGV);
	bytes += ReadAll(m_Events, 200ms);
	EXPECT_EQ(std::count(bytes.begin(), bytes.end(), 'C'), 1) << bytes;
	EXPECT_EQ(Database().GetPendingCount(), 1u);
}

TEST(HangWatch, ReportsOnlyALongSilenceAfterAHeartbeatAndBeforeShutDown)
{
	using Clock = std::chrono::steady_clock;
	const Clock::time_point start {};
	struct Case
	{
		const char* Name;
		bool Enabled;
		bool Heartbeat;
		bool Quit;
		std::chrono::nanoseconds Silence;
		bool Hung;
	};
	const Case cases[] = {
		{ "silent 15 s after a heartbeat", true, true, false, 15s + 1ns, true },
		{ "exactly 15 s is not yet a hang", true, true, false, 15s, false },
		{ "no heartbeat ever", true, false, false, 60s, false },
		{ "after the shut-down notice", true, true, true, 60s, false },
		{ "hang detection off", false, true, false, 60s, false },
	};
	for (const Case& c : cases)
	{
		HangWatch watch(c.Enabled, start);
		if (c.Heartbeat)
			watch.OnHeartbeat(start + 1s);
		if (c.Quit)
			watch.OnShutdownNotified();
		EXPECT_EQ(watch.CheckHung(start + 1s + c.Silence), c.Hung) << c.Name;
	}

	// One report per silence: the next needs a new heartbeat; a dialog's end restarts the count.
	HangWatch watch(true, start);
	watch.OnHeartbeat(start);
	EXPECT_TRUE(watch.CheckHung(start + 16s));
	EXPECT_FALSE(watch.CheckHung(start + 40s));
	watch.OnHeartbeat(start + 41s);
	watch.Restart(start + 50s);
	EXPECT_FALSE(watch.CheckHung(start + 60s));
	EXPECT_TRUE(watch.CheckHung(start + 66s));
}
