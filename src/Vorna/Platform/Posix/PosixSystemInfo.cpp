#include "Vorna/Platform/SystemInfo.h"

#include "Vorna/Utilities/StringUtils.h"

#include <fstream>
#include <mutex>
#include <string_view>
#include <utility>

namespace Vorna {

namespace {

using Utils::String::TrimWhitespaceView;

std::mutex s_GpuNameMutex; // guards s_GpuName
std::string s_GpuName;

std::string_view Unquote(std::string_view text)
{
	if (text.size() >= 2 && (text.front() == '"' || text.front() == '\'') && text.back() == text.front())
		return text.substr(1, text.size() - 2);
	return text;
}

} // namespace

std::string SystemInfo::GetCpuName()
{
	std::ifstream cpuInfo("/proc/cpuinfo");
	for (std::string line; std::getline(cpuInfo, line);)
	{
		const size_t colon = line.find(':');
		if (colon != std::string::npos && TrimWhitespaceView(std::string_view(line).substr(0, colon)) == "model name")
			return std::string(TrimWhitespaceView(std::string_view(line).substr(colon + 1)));
	}
	return {};
}

std::string SystemInfo::GetOsVersion()
{
	for (const char* path : { "/etc/os-release", "/usr/lib/os-release" })
	{
		std::ifstream osRelease(path);
		for (std::string line; std::getline(osRelease, line);)
		{
			if (!line.starts_with("PRETTY_NAME="))
				continue;
			const std::string_view name = Unquote(TrimWhitespaceView(std::string_view(line).substr(12)));
			if (!name.empty())
				return std::string(name);
		}
	}
	return "Linux";
}

std::string SystemInfo::GetGpuName()
{
	std::scoped_lock lock(s_GpuNameMutex);
	return s_GpuName;
}

void SystemInfo::SetGpuName(std::string name)
{
	std::scoped_lock lock(s_GpuNameMutex);
	s_GpuName = std::move(name);
}

} // namespace Vorna
