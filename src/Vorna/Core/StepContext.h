#pragma once

#include <array>
#include <cstdint>

namespace Vorna {

// The timing of one fixed-rate runner as its latest step left it, for functions that interpolate
// between steps.
struct RunnerTiming
{
	int64_t StepLength = 0; // nanoseconds: the length of the runner's latest step (its period before any)
	double Fraction = 0.0;  // share of the next step already accumulated (0 right after a step)
};

// The time manager's runner-timing table: one entry per runner slot.
using RunnerTimingTable = std::array<RunnerTiming, 8>;

// What every step and free-phase function receives.
struct StepContext
{
	int64_t StepLength = 0;                   // nanoseconds; for a free phase the frame's length
	uint8_t RunnerIndex = 0;                  // slot of the runner whose step this is; 0 in free phases
	const RunnerTimingTable* Timing = nullptr; // the timing of every runner
};

} // namespace Vorna
