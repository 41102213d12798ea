#pragma once

#include <chrono>
#include <cstdint>

namespace Vorna {

// Holds a frame loop to a frame rate where nothing else does (no vertical sync to wait for, as in
// a run without a window), so an idle loop sleeps instead of spinning a core. A frame that ran
// late is not made up for with a burst of unpaced frames: the next one is simply due one period
// after it. Main thread.
class FramePacer
{
public:
	using Clock = std::chrono::steady_clock;

	// `framesPerSecond` above 0.
	explicit FramePacer(uint32_t framesPerSecond);

	// Sleeps until the next frame is due; returns at once when it is due already.
	void WaitForNextFrame();
	// Moves on to the next frame and returns when it is due, without sleeping (for a loop that
	// waits in its own way).
	Clock::time_point AdvanceDeadline();

	// When the frame after the one due at `deadline` is due, seen at `now`: one period after the
	// deadline, but never before `now`.
	static Clock::time_point NextDeadline(Clock::time_point deadline, Clock::time_point now, Clock::duration period);

private:
	Clock::duration m_Period;
	Clock::time_point m_Deadline;
};

} // namespace Vorna
