// Installs the crash dump writer and then does what its options ask:
//   --database=<folder>   the dump database (default: the editor's "Crashpad" folder)
//   --threads=<n>         starts n engine threads named "Worker <i>" that sleep
//   --sleep=<seconds>     sleeps on the main thread (a dump request leaves it running)
//   --crash=<kind>        segv, abort, stack-overflow, thread-stack-overflow (on an engine Thread)
//                         or segv-two-threads (two threads fault at once)
//   --symbolize=<dump>    writes the dump with its frames named to standard output and exits;
//                         the supervisor's side, run in a process other than the one that died
//   --supervise           runs under the crash supervisor (VORNA_CRASH_DETECTION=0 turns it off)
//                         through the editor's crash reporter client, with --storage=<folder> as
//                         the storage folder (reports in CrashReports, dumps in Crashpad); the
//                         supervisor's report dialog answers from VORNA_CRASH_DIALOG_SCRIPT when set
//   --heartbeats=<s>      sends heartbeats at 60 per second for s seconds
//   --report-problem      asks the supervisor for a problem report
//   --hang                stops sending heartbeats and sleeps
//   --run-child           starts "env" and "ls -l /proc/self/fd" and prints what they print
//   --exit=<n>            ends with status n
//   --graceful            the first SIGINT or SIGTERM ends a sleep and the host with status 0, as
//                         the editor closes; a second one ends it by the signal

#include "Vorna/Core/CommandLineParser.h"
#include "Vorna/Core/Thread.h"
#include "Vorna/CrashReporter/CrashDetection.h"
#include "Vorna/CrashReporter/CrashDumpWriter.h"
#include "Vorna/CrashReporter/CrashReporterClient.h"
#include "Vorna/CrashReporter/DumpSymbolizer.h"
#include "Vorna/Utilities/FileSystem.h"

#include <atomic>
#include <charconv>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

std::optional<uint32_t> ParseCount(std::string_view text)
{
	uint32_t value = 0;
	const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
	if (error != std::errc() || end != text.data() + text.size())
		return std::nullopt;
	return value;
}

std::atomic<bool> s_CloseRequested { false };

void OnCloseSignal(int)
{
	s_CloseRequested.store(true);
}

void InstallGracefulSignals()
{
	struct sigaction action {};
	action.sa_handler = &OnCloseSignal;
	sigemptyset(&action.sa_mask);
	action.sa_flags = SA_RESETHAND | SA_RESTART;
	sigaction(SIGINT, &action, nullptr);
	sigaction(SIGTERM, &action, nullptr);
}

// Kept out of line and named, so that a symbolized dump shows where the host was.
[[gnu::noinline]] void CrashHostSleep(uint32_t seconds)
{
	const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
	while (std::chrono::steady_clock::now() < end && !s_CloseRequested.load())
		std::this_thread::sleep_for(std::chrono::milliseconds(20));
}

// Writes through a wild pointer; the sanitizers are kept out so that the fault reaches the handler.
[[gnu::noinline, gnu::no_sanitize("address", "undefined")]] void CrashHostSegv()
{
	volatile int* nowhere = reinterpret_cast<volatile int*>(uintptr_t { 16 });
	*nowhere = 1;
}

// Each frame holds a buffer the compiler cannot drop, and the call is not in tail position.
[[gnu::noinline]] uint64_t CrashHostRecurse(uint64_t depth)
{
	volatile char frame[4096];
	frame[0] = static_cast<char>(depth);
	if (depth == UINT64_MAX)
		return 0;
	return CrashHostRecurse(depth + 1) + frame[0];
}

[[gnu::noinline]] void CrashHostTwoThreads()
{
	std::atomic<int> ready { 0 };
	auto fault = [&ready] {
		ready.fetch_add(1);
		while (ready.load() < 2)
		{
		}
		CrashHostSegv();
	};
	std::vector<std::unique_ptr<Vorna::Thread>> threads;
	for (int i = 0; i < 2; i++)
	{
		threads.push_back(std::make_unique<Vorna::Thread>("Faulting " + std::to_string(i)));
		threads.back()->Start(fault);
	}
	for (auto& thread : threads)
		thread->Join();
}

int Symbolize(const std::string& dump)
{
	const std::optional<std::string> text = Vorna::FileSystem::ReadTextFile(dump);
	const std::optional<std::string> symbolized = text ? Vorna::DumpSymbolizer::Symbolize(*text) : std::nullopt;
	if (!symbolized)
	{
		std::fprintf(stderr, "%s is not a readable crash dump\n", dump.c_str());
		return 2;
	}
	std::fwrite(symbolized->data(), 1, symbolized->size(), stdout);
	return 0;
}

// The editor's start-up order: the supervisor first, then the client in the process that goes on.
bool StartSupervised(int argc, char** argv, const Vorna::CommandLineParser& parser)
{
	Vorna::CrashReportingConfig config;
	config.StorageDirectory = parser.HaveOpt("storage") ? std::filesystem::path(parser.GetOpt("storage"))
														: Vorna::FileSystem::GetPersistentStoragePath() / "PindoEditor";
	config.ProductName = "PindoCrashHost";
	config.DisplayName = "Pindo Crash Host";
	config.HangDetection = true;
	Vorna::DetectCrashesIfNeeded(argc, argv, config);
	Vorna::CrashReporterClient& client = Vorna::CrashReporterClient::Get();
	client.InitReporter(config);
	client.InitDumpCapture();
	return Vorna::CrashDumpWriter::IsInstalled();
}

void SendHeartbeats(uint32_t seconds)
{
	const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
	while (std::chrono::steady_clock::now() < end)
	{
		Vorna::CrashReporterClient::Get().SendHeartbeat();
		std::this_thread::sleep_for(std::chrono::microseconds(1000000 / 60));
	}
}

void RunChild()
{
	std::fflush(stdout);
	const int status = std::system("env; ls -l /proc/self/fd");
	std::printf("child status %d\n", status);
}

} // namespace

int main(int argc, char** argv)
{
	const Vorna::CommandLineParser parser(argc, argv, {}, false);
	if (parser.HaveOpt("symbolize"))
		return Symbolize(std::string(parser.GetOpt("symbolize")));

	if (parser.HaveOpt("supervise"))
	{
		if (!StartSupervised(argc, argv, parser))
		{
			std::fprintf(stderr, "cannot install the crash dump writer\n");
			return 3;
		}
	}
	else
	{
		Vorna::CrashDumpWriterSpecification specification;
		specification.ProductName = "PindoCrashHost";
		specification.DatabaseFolder = parser.HaveOpt("database")
			? std::filesystem::path(parser.GetOpt("database"))
			: Vorna::FileSystem::GetPersistentStoragePath() / "PindoEditor" / "Crashpad";
		if (!Vorna::CrashDumpWriter::Install(specification))
		{
			std::fprintf(stderr, "cannot install the crash dump writer in %s\n", specification.DatabaseFolder.c_str());
			return 3;
		}
	}

	std::atomic<bool> stop { false };
	std::vector<std::unique_ptr<Vorna::Thread>> workers;
	if (parser.HaveOpt("threads"))
	{
		const std::optional<uint32_t> count = ParseCount(parser.GetOpt("threads"));
		if (!count)
		{
			std::fprintf(stderr, "--threads needs a whole number\n");
			return 2;
		}
		for (uint32_t i = 0; i < *count; i++)
		{
			workers.push_back(std::make_unique<Vorna::Thread>("Worker " + std::to_string(i)));
			workers.back()->Start([&stop] {
				while (!stop.load())
					std::this_thread::sleep_for(std::chrono::milliseconds(20));
			});
		}
	}
	if (parser.HaveOpt("graceful"))
		InstallGracefulSignals();
	std::printf("ready %d\n", static_cast<int>(getpid()));
	std::fflush(stdout);

	if (parser.HaveOpt("heartbeats"))
	{
		const std::optional<uint32_t> seconds = ParseCount(parser.GetOpt("heartbeats"));
		if (!seconds)
		{
			std::fprintf(stderr, "--heartbeats needs a whole number of seconds\n");
			return 2;
		}
		SendHeartbeats(*seconds);
		std::printf("active %d\n", Vorna::CrashReporterClient::Get().IsActive() ? 1 : 0);
	}
	if (parser.HaveOpt("report-problem"))
		std::printf("report requested %d\n", Vorna::CrashReporterClient::Get().RequestDumpCapture() ? 1 : 0);
	if (parser.HaveOpt("run-child"))
		RunChild();
	std::fflush(stdout);

	if (parser.HaveOpt("hang"))
		CrashHostSleep(3600);
	if (parser.HaveOpt("sleep"))
	{
		const std::optional<uint32_t> seconds = ParseCount(parser.GetOpt("sleep"));
		if (!seconds)
		{
			std::fprintf(stderr, "--sleep needs a whole number of seconds\n");
			return 2;
		}
		CrashHostSleep(*seconds);
	}

	const std::string_view crash = parser.HaveOpt("crash") ? parser.GetOpt("crash") : std::string_view();
	if (crash == "segv")
		CrashHostSegv();
	else if (crash == "abort")
		std::abort();
	else if (crash == "stack-overflow")
		std::printf("%llu\n", static_cast<unsigned long long>(CrashHostRecurse(0)));
	else if (crash == "thread-stack-overflow")
	{
		Vorna::Thread thread("Overflowing");
		thread.Start([] { std::printf("%llu\n", static_cast<unsigned long long>(CrashHostRecurse(0))); });
		thread.Join();
	}
	else if (crash == "segv-two-threads")
		CrashHostTwoThreads();
	else if (!crash.empty())
	{
		std::fprintf(stderr, "unknown --crash kind: %.*s\n", static_cast<int>(crash.size()), crash.data());
		return 2;
	}

	stop.store(true);
	for (auto& worker : workers)
		worker->Join();
	if (s_CloseRequested.load())
	{
		std::printf("closing on signal\n");
		return 0;
	}
	if (parser.HaveOpt("exit"))
	{
		const std::optional<uint32_t> code = ParseCount(parser.GetOpt("exit"));
		Vorna::CrashReporterClient::Get().NotifyShuttingDown();
		return code ? static_cast<int>(*code) : 2;
	}
	return 0;
}
