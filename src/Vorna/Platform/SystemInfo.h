#pragma once

#include <string>

namespace Vorna {

// What crash and issue reports say about the machine. Any thread; nothing is cached.
class SystemInfo
{
public:
	// The processor's model name from /proc/cpuinfo; empty when it names none.
	static std::string GetCpuName();
	// The distribution's PRETTY_NAME from os-release ("Debian GNU/Linux 12 (bookworm)"); "Linux"
	// when it cannot be read. Never empty.
	static std::string GetOsVersion();
	// The graphics device's name as the renderer found it; empty before the renderer has a device.
	static std::string GetGpuName();
	// Recorded by the renderer once it has its device.
	static void SetGpuName(std::string name);
};

} // namespace Vorna
