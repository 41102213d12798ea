#include "Vorna/CrashReporter/ChildProcess.h"
#include "Vorna/CrashReporter/SupervisorPipes.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <optional>
#include <poll.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace Vorna {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

constexpr const char* Variable = "VORNA_TEST_HANDLE";

TEST(SupervisorPipes, AdoptionTakesOnlyPlainDigitsAndAlwaysRemovesTheVariable)
{
	struct Case
	{
		const char* Value; // null: unset
		std::optional<int32_t> Expected;
	};
	const Case cases[] = {
		{ "12", 12 },
		{ "-3", std::nullopt },
		{ nullptr, std::nullopt },
		{ "", std::nullopt },
		{ "abc", std::nullopt }, // the leading-number reading would make this standard input
		{ "7x", std::nullopt },
		{ "+5", std::nullopt },
		{ "99999999999", std::nullopt },
	};
	for (const Case& c : cases)
	{
		SCOPED_TRACE(c.Value ? c.Value : "(unset)");
		if (c.Value)
			setenv(Variable, c.Value, 1);
		else
			unsetenv(Variable);
		std::optional<OsHandle> handle = AdoptInheritedHandleFromEnv(Variable);
		EXPECT_EQ(getenv(Variable), nullptr);
		ASSERT_EQ(handle.has_value(), c.Expected.has_value());
		if (handle)
		{
			EXPECT_EQ(handle->Get(), *c.Expected);
			handle->Release(); // not ours to close
		}
	}
}

TEST(SupervisorPipes, PublishedEndIsInheritableAndTheAdoptedOneIsNot)
{
	std::optional<PipePair> pipe = MakeInheritablePipe();
	ASSERT_TRUE(pipe);
	EXPECT_TRUE(fcntl(pipe->Write.Get(), F_GETFD) & FD_CLOEXEC);

	PublishHandleToEnv(Variable, pipe->Write);
	EXPECT_FALSE(fcntl(pipe->Write.Get(), F_GETFD) & FD_CLOEXEC);
	ASSERT_NE(getenv(Variable), nullptr);
	EXPECT_EQ(std::string(getenv(Variable)), std::to_string(pipe->Write.Get()));

	std::optional<OsHandle> adopted = AdoptInheritedHandleFromEnv(Variable);
	ASSERT_TRUE(adopted);
	EXPECT_EQ(adopted->Get(), pipe->Write.Get());
	// Programs the editor starts must never be able to write to the supervisor's pipes.
	EXPECT_TRUE(fcntl(adopted->Get(), F_GETFD) & FD_CLOEXEC);
	adopted->Release(); // the pair still owns it
}

TEST(SupervisorPipes, HandlesCloseOnceAndReadersNeverBlock)
{
	std::optional<PipePair> pipe = MakeInheritablePipe();
	ASSERT_TRUE(pipe);
	PipeReader reader(std::move(pipe->Read));
	char buffer[8];
	const auto start = Clock::now();
	EXPECT_EQ(reader.Read(buffer, sizeof(buffer)), 0u); // the writer is still open
	EXPECT_LT(Clock::now() - start, 100ms);

	EXPECT_TRUE(PipeWriter(pipe->Write).WriteRaw("H", 1));
	EXPECT_EQ(reader.Read(buffer, sizeof(buffer)), 1u);
	EXPECT_EQ(buffer[0], 'H');

	EXPECT_EQ(pipe->Write.Close(), 0);
	EXPECT_EQ(pipe->Write.Close(), -1);
	EXPECT_FALSE(PipeWriter(pipe->Write).WriteRaw("H", 1));
	EXPECT_EQ(reader.Read(buffer, sizeof(buffer)), 0u); // end of the pipe
}

TEST(SupervisorPipes, WakeupWaitsForItsTimeOrReturnsOnSignal)
{
	std::optional<Wakeup> wakeup = Wakeup::MakeInheritable();
	ASSERT_TRUE(wakeup);

	auto start = Clock::now();
	EXPECT_FALSE(wakeup->Wait(2000));
	const auto waited = Clock::now() - start;
	EXPECT_GT(waited, 1800ms);
	EXPECT_LT(waited, 2200ms);

	std::thread signaller([&] {
		std::this_thread::sleep_for(100ms);
		wakeup->Signal();
	});
	start = Clock::now();
	EXPECT_TRUE(wakeup->Wait(2000));
	EXPECT_LT(Clock::now() - start, 1000ms);
	signaller.join();
	EXPECT_FALSE(wakeup->Wait(0)); // the signal was consumed

	start = Clock::now();
	EXPECT_FALSE(Wakeup().Wait(2000));
	EXPECT_LT(Clock::now() - start, 100ms);
}

// A forked child that ends as asked; only async-signal-safe calls after the fork.
pid_t ForkChild(void (*end)())
{
	const pid_t pid = fork();
	if (pid == 0)
	{
		end();
		_exit(100);
	}
	return pid;
}

TEST(ChildProcess, CheckExitTellsExitsFromCrashesAndReapsOnce)
{
	struct Case
	{
		const char* Name;
		void (*End)();
		bool Crashed;
		int32_t Code;
	};
	const Case cases[] = {
		{ "exit 3", [] { _exit(3); }, false, 3 },
		{ "SIGSEGV", [] { signal(SIGSEGV, SIG_DFL); raise(SIGSEGV); }, true, 11 },
	};
	for (const Case& c : cases)
	{
		SCOPED_TRACE(c.Name);
		ChildProcess child = ChildProcess::Adopt(ForkChild(c.End));
		ASSERT_GT(child.GetPid(), 0);
		if (child.GetWatch().IsValid())
		{
			pollfd entry { child.GetWatch().Get(), POLLIN, 0 };
			EXPECT_EQ(poll(&entry, 1, 5000), 1); // the watch wakes a poll when the child ends
		}
		std::optional<ChildProcess::ExitInfo> exit;
		for (int i = 0; i < 500 && !exit; i++, std::this_thread::sleep_for(10ms))
			exit = child.CheckExit();
		ASSERT_TRUE(exit);
		EXPECT_EQ(exit->Crashed, c.Crashed);
		EXPECT_EQ(exit->Code, c.Code);
		EXPECT_FALSE(child.CheckExit()); // reaped once
	}
}

TEST(ChildProcess, KillReapsTheChildAndAfterwardsSignalsNothing)
{
	ChildProcess child = ChildProcess::Adopt(ForkChild([] { pause(); }));
	const pid_t pid = static_cast<pid_t>(child.GetPid());
	child.Kill();
	EXPECT_TRUE(child.WasReaped());
	int status = 0;
	EXPECT_EQ(waitpid(pid, &status, WNOHANG), -1); // no zombie left
	EXPECT_EQ(errno, ECHILD);
	EXPECT_FALSE(child.CheckExit());
	child.Kill(); // returns at once: the pid may already belong to someone else
}

TEST(ChildProcess, SpawnSelfRunsThisProgramAgainWithTheGivenArguments)
{
	// The test program itself, asked to run no test at all: it exits 0 at once.
	std::string program = "VornaTests";
	std::string filter = "--gtest_filter=-*";
	char* argv[] = { program.data(), filter.data(), nullptr };
	ChildProcess child = ChildProcess::SpawnSelf(2, argv);
	ASSERT_GT(child.GetPid(), 0);
	std::optional<ChildProcess::ExitInfo> exit;
	for (int i = 0; i < 3000 && !exit; i++, std::this_thread::sleep_for(10ms))
		exit = child.CheckExit();
	ASSERT_TRUE(exit);
	EXPECT_FALSE(exit->Crashed);
	EXPECT_EQ(exit->Code, 0);
}

} // namespace
} // namespace Vorna
