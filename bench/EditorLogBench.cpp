// Editor log throughput: four threads log through the editor application logger, whose console
// sink stores each message in the editor log's ring buffers and appends it to the console file,
// beside the same messages through a logger with a null sink (formatting and the logger only).
// Prints messages per second of both and their ratio.

#include "Vorna/Core/Log.h"
#include "Vorna/Editor/EditorLog.h"

#include <fmt/format.h>
#include <spdlog/logger.h>
#include <spdlog/sinks/null_sink.h>

#include <chrono>
#include <memory>
#include <thread>
#include <vector>

using namespace Vorna;

namespace {

constexpr int ThreadCount = 4;
constexpr int MessagesPerThread = 50000;
constexpr int Runs = 5;

// Messages per second of `ThreadCount` threads logging `MessagesPerThread` messages each; the best of several runs.
double MessagesPerSecond(spdlog::logger& logger)
{
	double best = 0.0;
	for (int run = 0; run < Runs; ++run)
	{
		const auto start = std::chrono::steady_clock::now();
		std::vector<std::thread> threads;
		for (int thread = 0; thread < ThreadCount; ++thread)
		{
			threads.emplace_back([&logger, thread] {
				for (int i = 0; i < MessagesPerThread; ++i)
					logger.log(i % 10 == 0 ? spdlog::level::warn : spdlog::level::info, "[Bench] thread {} message {} of the run", thread, i);
			});
		}
		for (std::thread& thread : threads)
			thread.join();
		const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
		best = std::max(best, ThreadCount * MessagesPerThread / seconds);
		EditorLog::ClearAll();
	}
	return best;
}

} // namespace

int main()
{
	Log::Init();
	// Only the console path is measured: the application logger's file sink is dropped.
	auto& appLogger = *Log::GetEditorAppLogger();
	auto& sinks = appLogger.sinks();
	sinks.erase(sinks.begin());
	EditorLog::Get();

	spdlog::logger nullLogger("APP", std::make_shared<spdlog::sinks::null_sink_mt>());
	nullLogger.set_level(spdlog::level::trace);

	const double editorLog = MessagesPerSecond(appLogger);
	const double nullSink = MessagesPerSecond(nullLogger);
	fmt::print("EditorLog, {} threads: {:.0f} messages/s through the console sink and editor log\n", ThreadCount, editorLog);
	fmt::print("EditorLog, {} threads: {:.0f} messages/s to a null sink (reference)\n", ThreadCount, nullSink);
	fmt::print("EditorLog ratio (editor log / null sink): {:.3f}\n", editorLog / nullSink);
	Log::Shutdown();
	return 0;
}
