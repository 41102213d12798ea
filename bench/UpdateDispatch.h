#pragma once

// Shared by the benchmarks that time a scene's OnUpdate dispatch into C# scripts beside the same
// update as a C++ virtual call.

#include <algorithm>
#include <chrono>

namespace Vorna::Bench {

struct NativeScript
{
	virtual ~NativeScript() = default;
	virtual void OnUpdate(float step) = 0;
};

struct NativeSpinner final : NativeScript
{
	float Angle = 0.0f;
	void OnUpdate(float step) override { Angle += step; }
};

// Nanoseconds per entity of the best of five runs of `run`, which updates `entities` entities for
// `steps` steps.
inline double BestNanosecondsPerEntity(int steps, int entities, auto run)
{
	double best = 1e30;
	for (int round = 0; round < 5; ++round)
	{
		const auto start = std::chrono::steady_clock::now();
		run();
		const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
		best = std::min(best, seconds * 1e9 / (double(steps) * entities));
	}
	return best;
}

} // namespace Vorna::Bench
