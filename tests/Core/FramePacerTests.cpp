#include "Vorna/Core/FramePacer.h"

#include <gtest/gtest.h>

namespace Vorna {

using namespace std::chrono_literals;

struct PacingCase
{
	const char* Name;
	FramePacer::Clock::duration SincePreviousDeadline; // when the frame's work ended
	FramePacer::Clock::duration ExpectedDue;           // after the previous deadline
};

void PrintTo(const PacingCase& c, std::ostream* stream)
{
	*stream << c.Name;
}

class FramePacerTest : public ::testing::TestWithParam<PacingCase>
{
};

TEST_P(FramePacerTest, NextFrameIsDueOnePeriodOnButNeverInThePast)
{
	const PacingCase& c = GetParam();
	const FramePacer::Clock::time_point deadline{ 1s };
	const FramePacer::Clock::duration period = 16ms;

	EXPECT_EQ(FramePacer::NextDeadline(deadline, deadline + c.SincePreviousDeadline, period), deadline + c.ExpectedDue);
}

INSTANTIATE_TEST_SUITE_P(Frames, FramePacerTest, ::testing::Values(
	PacingCase{ "quick frame waits out the period", 3ms, 16ms },
	PacingCase{ "frame that took the period exactly", 16ms, 16ms },
	// A slow frame is not followed by a burst of unslept frames catching up.
	PacingCase{ "slow frame starts the next at once", 50ms, 50ms }));

} // namespace Vorna
