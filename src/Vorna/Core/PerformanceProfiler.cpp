#include "Vorna/Core/PerformanceProfiler.h"

namespace Vorna {

void PerformanceProfiler::SetPerFrameTiming(const char* name, float milliseconds)
{
	std::scoped_lock lock(m_PerFrameDataMutex);
	PerFrameData& data = m_PerFrameData[name];
	data.Time += milliseconds;
	++data.Samples;
}

void PerformanceProfiler::RollOver(PerFrameDataMap& previous)
{
	std::scoped_lock lock(m_PerFrameDataMutex);
	previous = m_PerFrameData;
	m_PerFrameData.clear();
}

PerformanceProfiler::PerFrameDataMap PerformanceProfiler::GetPerFrameData() const
{
	std::scoped_lock lock(m_PerFrameDataMutex);
	return m_PerFrameData;
}

} // namespace Vorna
