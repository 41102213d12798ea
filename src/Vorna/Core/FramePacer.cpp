#include "Vorna/Core/FramePacer.h"

#include "Vorna/Core/Assert.h"

#include <algorithm>
#include <thread>

namespace Vorna {

FramePacer::FramePacer(uint32_t framesPerSecond)
	: m_Period(std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / framesPerSecond))), m_Deadline(Clock::now())
{
	VN_CORE_VERIFY(framesPerSecond > 0, "A frame pacer needs a frame rate above 0");
}

void FramePacer::WaitForNextFrame()
{
	std::this_thread::sleep_until(AdvanceDeadline());
}

FramePacer::Clock::time_point FramePacer::AdvanceDeadline()
{
	m_Deadline = NextDeadline(m_Deadline, Clock::now(), m_Period);
	return m_Deadline;
}

FramePacer::Clock::time_point FramePacer::NextDeadline(Clock::time_point deadline, Clock::time_point now, Clock::duration period)
{
	return std::max(deadline + period, now);
}

} // namespace Vorna
