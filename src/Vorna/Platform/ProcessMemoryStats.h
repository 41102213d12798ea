#pragma once

#include <cstdint>

namespace Vorna {

// The process's memory figures for the statistics panel, in bytes.
struct ProcessMemoryStats
{
	uint64_t CommitBytes = 0;         // resident size
	uint64_t WorkingSetBytes = 0;     // resident size (VmRSS)
	uint64_t PeakWorkingSetBytes = 0; // peak resident size (VmHWM)
	uint64_t PrivateBytes = 0;        // anonymous resident memory (RssAnon); detailed query only
	uint64_t SharedBytes = 0;         // shared clean and dirty pages; detailed query only
	uint64_t ImageBytes = 0;          // executable and libraries (VmExe + VmLib); detailed query only
	uint64_t HeapCommittedBytes = 0;  // no source on this platform: 0
	uint32_t HeapCount = 0;           // no source on this platform: 0
};

namespace Memory {
// Resident and peak resident size from /proc/self/status; zeros where it cannot be read. Any thread.
ProcessMemoryStats GetProcessMemoryStats();
// Also private, shared and image figures (reads /proc/self/smaps_rollup too; slower). Any thread.
ProcessMemoryStats GetProcessMemoryStatsDetailed();
} // namespace Memory

} // namespace Vorna
