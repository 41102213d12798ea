#include "Vorna/Platform/ProcessMemoryStats.h"

#include <cstdio>
#include <fstream>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>

namespace Vorna {

namespace {

struct KibField
{
	std::string_view Key; // with its colon: "VmRSS:"
	uint64_t* Target;     // receives the bytes; several keys may add into one target
};

// Adds the "<Key> <n> kB" lines of a /proc file to their targets, in bytes. A file that cannot be
// read leaves its targets as they are.
void AddKibFields(const char* path, std::initializer_list<KibField> fields)
{
	std::ifstream file(path);
	for (std::string line; std::getline(file, line);)
	{
		for (const KibField& field : fields)
		{
			unsigned long long kib = 0;
			if (line.starts_with(field.Key) && std::sscanf(line.c_str() + field.Key.size(), "%llu kB", &kib) == 1)
			{
				*field.Target += uint64_t(kib) * 1024;
				break;
			}
		}
	}
}

} // namespace

namespace Memory {

ProcessMemoryStats GetProcessMemoryStats()
{
	ProcessMemoryStats stats;
	AddKibFields("/proc/self/status", { { "VmRSS:", &stats.WorkingSetBytes }, { "VmHWM:", &stats.PeakWorkingSetBytes } });
	stats.CommitBytes = stats.WorkingSetBytes;
	return stats;
}

ProcessMemoryStats GetProcessMemoryStatsDetailed()
{
	ProcessMemoryStats stats;
	AddKibFields("/proc/self/status", {
		{ "VmRSS:", &stats.WorkingSetBytes },
		{ "VmHWM:", &stats.PeakWorkingSetBytes },
		{ "RssAnon:", &stats.PrivateBytes },
		{ "VmExe:", &stats.ImageBytes },
		{ "VmLib:", &stats.ImageBytes },
	});
	AddKibFields("/proc/self/smaps_rollup", { { "Shared_Clean:", &stats.SharedBytes }, { "Shared_Dirty:", &stats.SharedBytes } });
	stats.CommitBytes = stats.WorkingSetBytes;
	return stats;
}

} // namespace Memory

} // namespace Vorna
