#include "Vorna/CrashReporter/ChildProcess.h"
#include "Vorna/CrashReporter/CrashDumpWriter.h"
#include "Vorna/CrashReporter/DumpSymbolizer.h"

#include "Support/TemporaryFolder.h"
#include "Support/TestFiles.h"
#include "Support/TestPaths.h"

#include <gtest/gtest.h>

#include <atomic>
#include <dlfcn.h>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <poll.h>
#include <spawn.h>
#include <sys/syscall.h>
#include <sstream>
#include <string>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace Vorna {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

std::vector<fs::path> FilesIn(const fs::path& folder)
{
	std::vector<fs::path> files;
	std::error_code error;
	for (const fs::directory_entry& entry : fs::directory_iterator(folder, error))
		files.push_back(entry.path());
	std::sort(files.begin(), files.end());
	return files;
}

// The lines of one thread's block in a dump: its "Thread" line and its frames.
std::vector<std::string> ThreadBlock(const std::string& dump, const std::string& threadLinePrefix)
{
	std::istringstream lines(dump);
	std::vector<std::string> block;
	bool inside = false;
	for (std::string line; std::getline(lines, line);)
	{
		if (line.starts_with("Thread ") || line.starts_with("Module ") || line == "End")
			inside = line.starts_with(threadLinePrefix);
		if (inside)
			block.push_back(line);
	}
	return block;
}

// The block of the thread the dump names as crashed.
std::vector<std::string> CrashedThreadBlock(const std::string& dump)
{
	std::istringstream lines(dump);
	for (std::string line; std::getline(lines, line);)
	{
		if (line.starts_with("Thread ") && line.ends_with(" crashed"))
			return ThreadBlock(dump, line);
	}
	return {};
}

// Waits until the process's main thread is inside a sleep system call, so that a dump taken next
// finds it there and not still on its way (printing "ready" under a loaded machine). Where the
// kernel does not show the call, goes on at once, as before.
void WaitUntilMainThreadSleeps(pid_t pid)
{
	for (int i = 0; i < 1000; i++, std::this_thread::sleep_for(std::chrono::milliseconds(10)))
	{
		std::ifstream file("/proc/" + std::to_string(pid) + "/syscall");
		std::string first;
		if (!(file >> first))
			return;
		// A thread on the processor reads "running": it is not asleep yet.
		if (first == "running")
			continue;
		const long number = std::strtol(first.c_str(), nullptr, 10);
		if (number == SYS_nanosleep || number == SYS_clock_nanosleep)
			return;
	}
}

bool AnyLineHas(const std::vector<std::string>& lines, const std::string& text)
{
	return std::any_of(lines.begin(), lines.end(), [&](const std::string& line) { return line.find(text) != std::string::npos; });
}

// The crash host, started with a dump database in the test's folder; killed if a test leaves it.
class CrashHostTest : public TestSupport::TemporaryFolderTest
{
protected:
	void TearDown() override
	{
		m_Host.Kill();
		TemporaryFolderTest::TearDown();
	}

	fs::path Database() const { return m_Root / "Crashpad"; }

	// Starts the host and waits for its "ready" line, printed once the dump writer is installed.
	void StartHost(std::vector<std::string> arguments)
	{
		const std::string program = TestSupport::CrashHostProgramPath().string();
		arguments.insert(arguments.begin(), { program, "--database=" + Database().string() });
		std::vector<char*> argv;
		for (std::string& argument : arguments)
			argv.push_back(argument.data());
		argv.push_back(nullptr);

		int output[2];
		ASSERT_EQ(pipe2(output, O_CLOEXEC), 0);
		posix_spawn_file_actions_t actions;
		posix_spawn_file_actions_init(&actions);
		posix_spawn_file_actions_adddup2(&actions, output[1], STDOUT_FILENO);
		pid_t pid = 0;
		ASSERT_EQ(posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ), 0);
		posix_spawn_file_actions_destroy(&actions);
		close(output[1]);
		m_Host = ChildProcess::Adopt(pid);

		std::string text;
		pollfd entry { output[0], POLLIN, 0 };
		while (text.find('\n') == std::string::npos && poll(&entry, 1, 20000) == 1)
		{
			char buffer[256];
			const ssize_t count = read(output[0], buffer, sizeof(buffer));
			if (count <= 0)
				break;
			text.append(buffer, static_cast<size_t>(count));
		}
		close(output[0]);
		ASSERT_TRUE(text.starts_with("ready ")) << text;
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

	ChildProcess m_Host;
};

TEST_F(CrashHostTest, FatalSignalsLeaveOneCompleteDumpNamingTheFaultingFunction)
{
	struct Case
	{
		const char* Crash;
		int Signal;
		const char* Function;
	};
	const Case cases[] = {
		{ "segv", SIGSEGV, "CrashHostSegv" },
		{ "stack-overflow", SIGSEGV, "CrashHostRecurse" },
		{ "thread-stack-overflow", SIGSEGV, "CrashHostRecurse" }, // engine Threads have their own signal stack
		{ "abort", SIGABRT, "abort" },
		{ "segv-two-threads", SIGSEGV, "CrashHostSegv" }, // both fault at once: still one dump
	};
	for (const Case& c : cases)
	{
		SCOPED_TRACE(c.Crash);
		fs::remove_all(Database());
		StartHost({ std::string("--crash=") + c.Crash });
		const std::optional<ChildProcess::ExitInfo> exit = WaitForExit(30s);
		ASSERT_TRUE(exit);
		EXPECT_TRUE(exit->Crashed);
		EXPECT_EQ(exit->Code, c.Signal); // ended by the signal itself, as without the handler

		const std::vector<fs::path> pending = FilesIn(Database() / "pending");
		ASSERT_EQ(pending.size(), 1u);
		EXPECT_TRUE(FilesIn(Database() / "new").empty());
		const std::string dump = TestSupport::ReadTextFile(pending[0]);
		EXPECT_NE(dump.find("\nSignal: " + std::to_string(c.Signal) + "\n"), std::string::npos);
		EXPECT_TRUE(dump.ends_with("\nEnd\n"));

		const std::optional<std::string> symbolized = DumpSymbolizer::Symbolize(dump);
		ASSERT_TRUE(symbolized);
		const std::vector<std::string> faulting = CrashedThreadBlock(*symbolized);
		ASSERT_GT(faulting.size(), 1u) << *symbolized;
		EXPECT_TRUE(AnyLineHas(faulting, c.Function)) << *symbolized;
		EXPECT_TRUE(AnyLineHas(faulting, "CrashHost.cpp:")) << *symbolized;
	}
}

TEST_F(CrashHostTest, RequestedDumpHasEveryThreadsStackAndTheHostRunsOn)
{
	StartHost({ "--threads=50", "--sleep=60" });
	WaitUntilMainThreadSleeps(static_cast<pid_t>(m_Host.GetPid()));
	ASSERT_EQ(kill(static_cast<pid_t>(m_Host.GetPid()), SIGUSR1), 0);

	std::vector<fs::path> pending;
	for (int i = 0; i < 1000 && pending.empty(); i++, std::this_thread::sleep_for(10ms))
		pending = FilesIn(Database() / "pending");
	ASSERT_EQ(pending.size(), 1u);
	std::this_thread::sleep_for(2s);
	EXPECT_FALSE(m_Host.CheckExit()); // still alive
	EXPECT_EQ(FilesIn(Database() / "pending").size(), 1u);

	const std::string dump = TestSupport::ReadTextFile(pending[0]);
	EXPECT_NE(dump.find("Kind: Request\n"), std::string::npos);
	const std::optional<std::string> symbolized = DumpSymbolizer::Symbolize(dump);
	ASSERT_TRUE(symbolized);
	const std::vector<std::string> main = ThreadBlock(*symbolized, "Thread " + std::to_string(m_Host.GetPid()) + " ");
	EXPECT_TRUE(AnyLineHas(main, "CrashHostSleep")) << *symbolized;
	EXPECT_TRUE(AnyLineHas(main, "nanosleep")) << *symbolized;

	int workers = 0;
	std::istringstream lines(dump);
	for (std::string line; std::getline(lines, line);)
	{
		if (line.starts_with("Thread ") && line.find(" Worker ") != std::string::npos)
		{
			workers++;
			EXPECT_EQ(line.find("unanswered"), std::string::npos) << line;
		}
	}
	EXPECT_EQ(workers, 50);
}

// In this test's own process: requests from many threads at once while a reader watches pending/.
TEST_F(CrashHostTest, ConcurrentRequestsNeverShowAPartialDump)
{
	CrashDumpWriterSpecification specification;
	specification.DatabaseFolder = Database();
	specification.ProductName = "VornaTests";
	specification.StackTimeoutMs = 200;
	ASSERT_TRUE(CrashDumpWriter::Install(specification));

	std::atomic<bool> done { false };
	std::atomic<int> partial { 0 };
	std::atomic<int> seen { 0 };
	std::thread reader([&] {
		while (!done.load())
		{
			for (const fs::path& file : FilesIn(Database() / "pending"))
			{
				const std::string text = TestSupport::ReadTextFile(file);
				seen++;
				if (!text.starts_with("VornaDump 1\n") || !text.ends_with("\nEnd\n"))
					partial++;
			}
		}
	});
	std::vector<std::thread> requesters;
	std::atomic<int> written { 0 };
	for (int i = 0; i < 20; i++)
		requesters.emplace_back([&] { written += !CrashDumpWriter::WriteDump().empty(); });
	for (std::thread& requester : requesters)
		requester.join();

	// SIGUSR1 only wakes the dump thread, which adds one more.
	ASSERT_EQ(kill(getpid(), SIGUSR1), 0);
	for (int i = 0; i < 500 && FilesIn(Database() / "pending").size() < 21; i++)
		std::this_thread::sleep_for(10ms);
	done = true;
	reader.join();

	EXPECT_EQ(written.load(), 20);
	EXPECT_EQ(FilesIn(Database() / "pending").size(), 21u);
	EXPECT_GT(seen.load(), 0);
	EXPECT_EQ(partial.load(), 0);
	EXPECT_TRUE(FilesIn(Database() / "new").empty());
}

// libunwind exports the C++ exception unwinder's functions too; linking it for the dump writer must
// not hand every thrown exception of the program over to it.
TEST(CrashDumpWriter, ExceptionsKeepTheCompilersUnwinder)
{
	// The unwinder's resume step, which the sanitizers do not wrap: every cleanup on the way of an
	// exception calls it.
	void* resume = dlsym(RTLD_DEFAULT, "_Unwind_Resume");
	ASSERT_NE(resume, nullptr);
	Dl_info info {};
	ASSERT_NE(dladdr(resume, &info), 0);
	EXPECT_NE(std::string(info.dli_fname).find("libgcc_s"), std::string::npos) << info.dli_fname;
}

} // namespace
} // namespace Vorna
