#pragma once

#include <algorithm>
#include <chrono>
#include <functional>

namespace Vorna::Bench {

// Seconds per call of `call`: the best of five runs, each of at least a quarter second, so that a
// busy machine disturbs the figure as little as possible.
inline double SecondsPerCall(const std::function<void()>& call)
{
	using Clock = std::chrono::steady_clock;
	double best = 1e30;
	for (int run = 0; run < 5; ++run)
	{
		int calls = 0;
		const Clock::time_point start = Clock::now();
		double elapsed = 0.0;
		do
		{
			call();
			++calls;
			elapsed = std::chrono::duration<double>(Clock::now() - start).count();
		} while (elapsed < 0.25);
		best = std::min(best, elapsed / calls);
	}
	return best;
}

} // namespace Vorna::Bench
