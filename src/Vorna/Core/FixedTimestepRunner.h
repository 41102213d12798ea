#pragma once

#include <array>
#include <chrono>
#include <cstdint>
#include <span>

namespace Vorna {

// The accumulator of one fixed-rate runner. A frequency whose period is not a whole number of
// nanoseconds steps through a repeating pattern of integer step lengths whose running sum meets the
// exact period, so the runner never drifts against real time. Main thread.
class FixedTimestepRunner
{
public:
	static constexpr size_t MaxPatternLength = 32;
	static constexpr int64_t DefaultPeriod = 16'666'667; // ns, 60 Hz before any tuning
	// The frequencies a runner can hold (hertz): periods from 1000 s, which keeps the clocks far
	// from the end of 64-bit nanoseconds, down to 1 us, which keeps every step at least 999 ns long.
	static constexpr double MinFrequency = 0.001;
	static constexpr double MaxFrequency = 1e6;

	// Whether a frequency (hertz) lies within [MinFrequency, MaxFrequency].
	static bool IsFrequencyInRange(double frequency) { return frequency >= MinFrequency && frequency <= MaxFrequency; }
	// The frequency moved into [MinFrequency, MaxFrequency]; callers warn about the change.
	static double ClampFrequency(double frequency);

	// Retunes to `frequency` hertz, clamped into range: period, step pattern, pattern position; the
	// accumulator stays. Returns false and changes nothing when the frequency is not positive and finite.
	bool SetFrequency(double frequency);

	// Adds a frame's time. The delta is first cut to the maximum frame delta (0.25 s), at most 8 steps
	// are counted, and time beyond three steps is dropped. Returns the accumulator as a share of the
	// current step length.
	double advance(std::chrono::nanoseconds delta);
	// Adds the time to the next due step of a deterministic step. Unlike `advance` this never cuts the
	// delta, so a runner slower than 4 Hz still steps at its own rate. Returns as `advance`.
	double AdvanceStep(std::chrono::nanoseconds delta);

	// The pattern entry at the pattern position, or the period without a pattern (ns).
	int64_t GetCurrentStepLength() const;
	// Period truncated to whole nanoseconds.
	int64_t GetPeriod() const { return m_Period; }
	double GetFrequency() const { return m_Frequency; }
	// The step pattern; empty when every step is one period long.
	std::span<const int64_t> GetStepPattern() const { return { m_StepPattern.data(), size_t(m_PatternLength) }; }
	int64_t GetAccumulator() const { return m_Accumulator; }
	// Steps counted by the latest advance.
	uint64_t GetStepsOfLastAdvance() const { return m_StepsOfLastAdvance; }
	// The delta handed to the latest advance (ns), before any cut.
	int64_t GetLastDelta() const { return m_LastDelta; }

private:
	double Accumulate(int64_t delta);

private:
	int64_t m_Period = DefaultPeriod;
	double m_Frequency = 60.0;
	std::array<int64_t, MaxPatternLength> m_StepPattern{};
	uint64_t m_PatternLength = 0;
	int64_t m_MaxFrameDelta = 250'000'000;
	uint64_t m_MaxStepsPerAdvance = 8;
	int64_t m_LeftoverCapSteps = 3;
	int64_t m_Accumulator = 0;
	uint64_t m_PatternPosition = 0;
	int64_t m_LastDelta = 0;
	uint64_t m_StepsOfLastAdvance = 0;
};

} // namespace Vorna
