#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <mutex>
#include <unordered_map>

namespace Vorna {

// Named per-frame timings in milliseconds, recorded only while enabled. Entries are keyed by the
// name's pointer, not its text, so recording hashes no text; two literals with equal text are two
// entries. Any thread may record; one lock guards the maps of all profilers.
class PerformanceProfiler
{
public:
	struct PerFrameData
	{
		float Time = 0.0f;    // milliseconds summed over this frame
		uint32_t Samples = 0; // timings recorded this frame
	};

	using PerFrameDataMap = std::unordered_map<const char*, PerFrameData>;

	// Adds a timing to the name's entry, creating it. Any thread.
	void SetPerFrameTiming(const char* name, float milliseconds);
	// Copies this frame's entries into `previous` and starts an empty frame. Main thread.
	void RollOver(PerFrameDataMap& previous);
	// A copy of this frame's entries. Any thread.
	PerFrameDataMap GetPerFrameData() const;

	bool IsEnabled() const { return m_Enabled; }
	void SetEnabled(bool enabled) { m_Enabled = enabled; }

private:
	static inline std::mutex m_PerFrameDataMutex; // guards the maps of every profiler
	PerFrameDataMap m_PerFrameData;
	std::atomic<bool> m_Enabled = false;
};

// Times its own scope into a profiler, when the profiler is enabled at construction.
class ScopePerfTimer
{
public:
	ScopePerfTimer(const char* name, PerformanceProfiler* profiler)
		: m_Name(name), m_Profiler(profiler), m_Enabled(profiler && profiler->IsEnabled())
	{
		if (m_Enabled)
			m_Start = std::chrono::steady_clock::now();
	}

	~ScopePerfTimer()
	{
		if (m_Enabled)
			m_Profiler->SetPerFrameTiming(m_Name, std::chrono::duration<float, std::milli>(std::chrono::steady_clock::now() - m_Start).count());
	}

	ScopePerfTimer(const ScopePerfTimer&) = delete;
	ScopePerfTimer& operator=(const ScopePerfTimer&) = delete;

private:
	const char* m_Name;
	PerformanceProfiler* m_Profiler;
	bool m_Enabled;
	std::chrono::steady_clock::time_point m_Start;
};

} // namespace Vorna
