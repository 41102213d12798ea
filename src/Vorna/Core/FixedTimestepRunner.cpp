#include "Vorna/Core/FixedTimestepRunner.h"

#include <algorithm>
#include <cmath>

namespace Vorna {

double FixedTimestepRunner::ClampFrequency(double frequency)
{
	return std::clamp(frequency, MinFrequency, MaxFrequency);
}

bool FixedTimestepRunner::SetFrequency(double requested)
{
	if (!(requested > 0.0) || !std::isfinite(requested))
		return false;

	const double frequency = ClampFrequency(requested);
	m_Frequency = frequency;
	m_Period = int64_t((1.0 / frequency) * 1e9);
	m_PatternPosition = 0;
	m_StepPattern.fill(0);
	m_PatternLength = MaxPatternLength;

	// Walk the exact running sum of periods and round each to whole nanoseconds; the pattern ends
	// where the exact sum lands on an integer, so the cycle repeats without drift.
	const double exactPeriod = 1e9 / frequency;
	double exactSum = 0.0;
	int64_t previous = 0;
	for (size_t i = 0; i < MaxPatternLength; ++i)
	{
		exactSum += exactPeriod;
		const int64_t rounded = std::llround(exactSum);
		m_StepPattern[i] = rounded - previous;
		if (std::abs(exactSum - double(rounded)) < 1e-6)
		{
			m_PatternLength = i == 0 ? 0 : i + 1;
			break;
		}
		previous = rounded;
	}
	return true;
}

int64_t FixedTimestepRunner::GetCurrentStepLength() const
{
	return m_PatternLength != 0 ? m_StepPattern[m_PatternPosition] : m_Period;
}

double FixedTimestepRunner::advance(std::chrono::nanoseconds delta)
{
	m_LastDelta = delta.count();
	return Accumulate(std::min(delta.count(), m_MaxFrameDelta));
}

double FixedTimestepRunner::AdvanceStep(std::chrono::nanoseconds delta)
{
	m_LastDelta = delta.count();
	return Accumulate(delta.count());
}

double FixedTimestepRunner::Accumulate(int64_t delta)
{
	m_Accumulator += delta;
	int64_t stepLength = GetCurrentStepLength();
	uint64_t steps = 0;
	while (m_Accumulator >= stepLength && steps < m_MaxStepsPerAdvance)
	{
		++steps;
		m_Accumulator -= stepLength;
		if (m_PatternLength != 0)
		{
			if (++m_PatternPosition == m_PatternLength)
				m_PatternPosition = 0;
			stepLength = GetCurrentStepLength();
		}
	}
	m_StepsOfLastAdvance = steps;
	m_Accumulator = std::min(m_Accumulator, m_LeftoverCapSteps * stepLength);
	return double(m_Accumulator) / double(stepLength);
}

} // namespace Vorna
