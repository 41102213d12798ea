#include "Vorna/Core/ScopedTimer.h"

#include "Vorna/Core/Log.h"

namespace Vorna {

ScopedTimer::~ScopedTimer()
{
	VN_CORE_TRACE_TAG("Timer", "{0} - {1}ms", m_Name, ElapsedMilliseconds());
}

float ScopedTimer::ElapsedMilliseconds() const
{
	const auto elapsed = std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - m_Start);
	return float(elapsed.count()) * 0.001f;
}

} // namespace Vorna
