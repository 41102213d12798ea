// The cost of one render command: Renderer::Submit into the byte queue plus its share of Execute,
// against the bare alternative of a mutex-guarded std::vector<std::function> swapped out and run.
// Each command captures 24 bytes (beyond std::function's small buffer, as most render commands
// capture a Ref and a few values), with one and with two submitting threads.

#include "Vorna/Core/Log.h"
#include "Vorna/Renderer/Renderer.h"

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <atomic>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace {

constexpr uint32_t CommandsPerFrame = 100'000;
constexpr int Frames = 20;

// The reference: what the engine used before the byte queue.
class VectorQueue
{
public:
	void Submit(std::function<void()> command)
	{
		std::scoped_lock lock(m_Mutex);
		m_Commands.push_back(std::move(command));
	}
	void Execute()
	{
		std::vector<std::function<void()>> commands;
		{
			std::scoped_lock lock(m_Mutex);
			commands.swap(m_Commands);
		}
		for (auto& command : commands)
			command();
	}

private:
	std::mutex m_Mutex;
	std::vector<std::function<void()>> m_Commands;
};

double SecondsSince(std::chrono::steady_clock::time_point start)
{
	return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Nanoseconds per command of `frames` frames, each filled by `threads` threads and then executed.
template<typename SubmitFn, typename ExecuteFn>
double NanosecondsPerCommand(int threads, SubmitFn submit, ExecuteFn execute)
{
	double best = 1e30;
	for (int run = 0; run < 3; ++run)
	{
		const auto start = std::chrono::steady_clock::now();
		for (int frame = 0; frame < Frames; ++frame)
		{
			std::vector<std::thread> workers;
			for (int t = 0; t < threads; ++t)
			{
				workers.emplace_back([&, t] {
					for (uint32_t i = 0; i < CommandsPerFrame / uint32_t(threads); ++i)
						submit(uint64_t(t), uint64_t(i));
				});
			}
			for (std::thread& worker : workers)
				worker.join();
			execute();
		}
		best = std::min(best, SecondsSince(start) * 1e9 / (double(Frames) * CommandsPerFrame));
	}
	return best;
}

} // namespace

int main()
{
	Vorna::Log::Init();
	Vorna::Renderer::Init();
	std::atomic<uint64_t> sink = 0;
	VectorQueue reference;

	std::printf("Render command: Submit + Execute, %u commands per frame, 24-byte captures\n", CommandsPerFrame);
	for (int threads : { 1, 2 })
	{
		const double ours = NanosecondsPerCommand(
			threads,
			[&sink](uint64_t a, uint64_t b) { Vorna::Renderer::Submit([&sink, a, b] { sink.fetch_add(a + b, std::memory_order_relaxed); }); },
			[] {
				Vorna::Renderer::SwapQueues();
				Vorna::Renderer::RT_ExecuteHandedOverQueue();
			});
		const double bare = NanosecondsPerCommand(
			threads, [&](uint64_t a, uint64_t b) { reference.Submit([&sink, a, b] { sink.fetch_add(a + b, std::memory_order_relaxed); }); },
			[&] { reference.Execute(); });
		std::printf("  %d submitting thread(s): byte queue %.1f ns, std::vector<std::function> %.1f ns, ratio %.2f\n", threads, ours, bare, ours / bare);
	}

	Vorna::Renderer::Shutdown();
	Vorna::Log::Shutdown();
	return sink.load() == 0 ? 1 : 0;
}
