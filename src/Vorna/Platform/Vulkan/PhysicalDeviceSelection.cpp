#include "Vorna/Platform/Vulkan/PhysicalDeviceSelection.h"

#include <fmt/format.h>

#include <algorithm>

namespace Vorna {

PhysicalDeviceChoice SelectPhysicalDevice(const std::vector<PhysicalDeviceCandidate>& candidates, const NameSet& requiredExtensions, int32_t adapterIndex)
{
	PhysicalDeviceChoice choice;
	size_t first = 0;
	size_t last = candidates.size();
	if (adapterIndex >= 0)
	{
		if (size_t(adapterIndex) >= candidates.size())
		{
			choice.ErrorText = fmt::format("The specified Vulkan physical device {} does not exist.", adapterIndex);
			return choice;
		}
		first = size_t(adapterIndex);
		last = first + 1;
	}

	std::string errorText = "Cannot find a Vulkan device that supports all the required extensions and properties.";
	int32_t discrete = -1;
	int32_t other = -1;
	for (size_t index = first; index < last; ++index)
	{
		const PhysicalDeviceCandidate& candidate = candidates[index];
		errorText += fmt::format("\n{}:", candidate.Name);

		std::vector<std::string> missing;
		for (const std::string& name : requiredExtensions)
		{
			if (std::find(candidate.Extensions.begin(), candidate.Extensions.end(), name) == candidate.Extensions.end())
				missing.push_back(name);
		}
		std::sort(missing.begin(), missing.end());
		bool good = missing.empty();
		for (const std::string& name : missing)
			errorText += fmt::format("\n  - missing {}", name);
		if (!candidate.SamplerAnisotropy)
		{
			errorText += "\n  - does not support samplerAnisotropy";
			good = false;
		}
		if (!candidate.TextureCompressionBC)
		{
			errorText += "\n  - does not support textureCompressionBC";
			good = false;
		}
		if (!candidate.HasQueueFamilies)
		{
			errorText += "\n  - does not support the necessary queue types";
			continue;
		}
		if (!good)
			continue;
		int32_t& slot = candidate.Discrete ? discrete : other;
		if (slot < 0)
			slot = int32_t(index);
	}

	choice.Index = discrete >= 0 ? discrete : other;
	if (choice.Index < 0)
		choice.ErrorText = std::move(errorText);
	return choice;
}

} // namespace Vorna
