// Installs the crash dump writer and then does what its options ask:
//   --database=<folder>   the dump database (default: the editor's "Crashpad" folder)
//   --threads=<n>         starts n engine threads named "Worker <i>" that sleep
//   --sleep=<seconds>     sleeps on the main thread (a dump request leaves it running)
//   --crash=<kind>        segv, abort, stack-overflow, thread-stack-overflow (on an engine Thread)
//                         or segv-two-threads (two threads fault at once)
//   --symbolize=<dump>    writes the dump with its frames named to standard output and exits;
//                         the supervisor's side, run in a process other than the one that died

#include "Vorna/Core/CommandLineParser.h"
#include "Vorna/Core/Thread.h"
#include "Vorna/CrashReporter/CrashDumpWriter.h"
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

// Kept out of line and named, so that a symbolized dump shows where the host was.
[[gnu::noinline]] void CrashHostSleep(uint32_t seconds)
{
	std::this_thread::sleep_for(std::chrono::seconds(seconds));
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

} // namespace

int main(int argc, char** argv)
{
	const Vorna::CommandLineParser parser(argc, argv, {}, false);
	if (parser.HaveOpt("symbolize"))
		return Symbolize(std::string(parser.GetOpt("symbolize")));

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
	std::printf("ready %d\n", static_cast<int>(getpid()));
	std::fflush(stdout);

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
	return 0;
}
