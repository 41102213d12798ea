#include "Vorna/Platform/Vulkan/VulkanNameNegotiation.h"

#include <fmt/format.h>

#include <algorithm>

namespace Vorna {

NameNegotiation NegotiateNames(const NameSet& required, const NameSet& optional, const std::vector<std::string>& offered)
{
	NameNegotiation result;
	result.Enabled = required;
	NameSet missing = required;
	for (const std::string& name : offered)
	{
		if (optional.contains(name))
		{
			result.Enabled.insert(name);
			if (name == "VK_KHR_portability_enumeration")
				result.Portability = true;
		}
		missing.erase(name);
	}
	result.Missing.assign(missing.begin(), missing.end());
	std::sort(result.Missing.begin(), result.Missing.end());
	return result;
}

std::string MissingNamesMessage(std::string_view header, const std::vector<std::string>& missing)
{
	std::string message(header);
	for (const std::string& name : missing)
		message += fmt::format("\n  - {}", name);
	return message;
}

std::optional<std::string> CheckInstanceVersion(uint32_t packedVersion)
{
	const uint32_t variant = packedVersion >> 29;
	const uint32_t major = (packedVersion >> 22) & 0x7Fu;
	const uint32_t minor = (packedVersion >> 12) & 0x3FFu;
	const uint32_t patch = packedVersion & 0xFFFu;
	constexpr uint32_t Minimum = (1u << 22) | (3u << 12);
	if (packedVersion < Minimum)
		return fmt::format("The Vulkan API version supported on the system ({}.{}.{}) is too low, at least {}.{}.{} is required.", major, minor, patch, 1, 3, 0);
	if (variant != 0)
		return fmt::format("The Vulkan API supported on the system uses an unexpected variant: {}.", variant);
	return std::nullopt;
}

std::vector<const char*> stringSetToVector(const NameSet& names)
{
	std::vector<const char*> result;
	result.reserve(names.size());
	for (const std::string& name : names)
		result.push_back(name.c_str());
	return result;
}

} // namespace Vorna
