#pragma once

#include "Vorna/Platform/Vulkan/VulkanNameNegotiation.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Vorna {

// What device selection needs to know of one physical device.
struct PhysicalDeviceCandidate
{
	std::string Name;
	bool Discrete = false;
	std::vector<std::string> Extensions; // extensions the device offers
	bool SamplerAnisotropy = true;
	bool TextureCompressionBC = true;
	bool HasQueueFamilies = true; // graphics (and present, unless headless) queues were found
};

struct PhysicalDeviceChoice
{
	int32_t Index = -1;    // into the candidate list; -1 when none qualifies
	std::string ErrorText; // why none qualifies, device by device
};

// The first discrete device that has every required extension, both checked features and its
// queues, else the first other such device. `adapterIndex` >= 0 considers that device only. Pure.
PhysicalDeviceChoice SelectPhysicalDevice(const std::vector<PhysicalDeviceCandidate>& candidates, const NameSet& requiredExtensions, int32_t adapterIndex);

} // namespace Vorna
