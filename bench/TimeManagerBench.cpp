// The time manager's own cost per simulated step: DeterministicStep with trivial step functions
// registered in every phase of every runner, against calling the same functions the same number of
// times from a flat list (the least any scheduler must do). The difference is the time manager's
// own cost: finding the due runners, advancing their accumulators and walking the cached lists.

#include "Vorna/Core/TimeManager.h"

#include <array>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace {

using Vorna::StepContext;
using Vorna::TimeManager;

constexpr uint64_t StepCount = 1'000'000;
constexpr std::array<double, 8> Frequencies = { 50.0, 30.0, 10.0, 60.0, 100.0, 120.0, 200.0, 25.0 };

struct Counter
{
	int64_t Value = 0;
	uint64_t Calls = 0;
};

[[gnu::noinline]] void Work(void* instance, const StepContext& context)
{
	auto* counter = static_cast<Counter*>(instance);
	counter->Value += context.StepLength;
	++counter->Calls;
}

double SecondsSince(std::chrono::steady_clock::time_point start)
{
	return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

struct Result
{
	double TimeManagerSeconds = 0.0;
	double BareSeconds = 0.0;
	uint64_t Calls = 0;
};

Result Measure(size_t runnerCount)
{
	TimeManager timeManager;
	std::vector<Counter> counters(runnerCount * TimeManager::PhaseCount);
	timeManager.PausePhaseCaching();
	for (size_t runner = 0; runner < runnerCount; ++runner)
	{
		for (size_t phase = 0; phase < TimeManager::PhaseCount; ++phase)
		{
			TimeManager::RunnerRegistration registration;
			registration.RunnerName = "Runner" + std::to_string(runner);
			registration.RunnerFrequency = Frequencies[runner];
			registration.Phase = TimeManager::PhaseID(phase);
			registration.Priority = int32_t(phase * 10 + runner);
			registration.Instance = &counters[runner * TimeManager::PhaseCount + phase];
			registration.Function = &Work;
			timeManager.RegisterWithRunner(registration);
		}
	}
	timeManager.ResumePhaseCaching();

	Result result;
	auto start = std::chrono::steady_clock::now();
	for (uint64_t step = 0; step < StepCount; ++step)
		timeManager.DeterministicStep();
	result.TimeManagerSeconds = SecondsSince(start);
	for (const Counter& counter : counters)
		result.Calls += counter.Calls;

	// The same number of calls of the same functions, from a flat list.
	std::vector<Counter> bareCounters(counters.size());
	const StepContext context{ 20'000'000, 0, &timeManager.GetRunnerTimingTable() };
	uint64_t remaining = result.Calls;
	start = std::chrono::steady_clock::now();
	while (remaining > 0)
	{
		for (size_t i = 0; i < bareCounters.size() && remaining > 0; ++i, --remaining)
			Work(&bareCounters[i], context);
	}
	result.BareSeconds = SecondsSince(start);
	return result;
}

} // namespace

int main()
{
	std::printf("TimeManager::DeterministicStep, %llu steps, one trivial function per runner and phase\n", static_cast<unsigned long long>(StepCount));
	std::printf("%8s %12s %16s %16s %16s %8s\n", "runners", "calls/step", "ours ns/step", "bare ns/step", "own ns/step", "ratio");
	for (size_t runners : { size_t(1), size_t(4), size_t(8) })
	{
		const Result result = Measure(runners);
		const double ours = result.TimeManagerSeconds * 1e9 / double(StepCount);
		const double bare = result.BareSeconds * 1e9 / double(StepCount);
		std::printf("%8zu %12.2f %16.1f %16.1f %16.1f %8.2f\n", runners, double(result.Calls) / double(StepCount), ours, bare, ours - bare, ours / bare);
	}
	return 0;
}
