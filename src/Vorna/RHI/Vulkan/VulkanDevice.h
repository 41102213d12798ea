#pragma once

#include "Vorna/RHI/Device.h"

#include <vulkan/vulkan_core.h>

#include <string>
#include <vector>

namespace Vorna::RHI::vulkan {

// What the RHI device is built over: handles the device manager created and keeps owning.
struct DeviceDesc
{
	IMessageCallback* errorCB = nullptr;
	VkInstance instance = VK_NULL_HANDLE;
	VkPhysicalDevice physicalDevice = VK_NULL_HANDLE;
	VkDevice device = VK_NULL_HANDLE;
	VkQueue graphicsQueue = VK_NULL_HANDLE;
	int graphicsQueueIndex = -1;
	VkQueue transferQueue = VK_NULL_HANDLE;
	int transferQueueIndex = -1;
	VkQueue computeQueue = VK_NULL_HANDLE;
	int computeQueueIndex = -1;
	std::vector<std::string> instanceExtensions;
	std::vector<std::string> deviceExtensions;
	uint32_t maxTimerQueries = 256;
	bool bufferDeviceAddressSupported = false;
};

// The RHI device over the given handles; the Vulkan objects stay the caller's. Null (after telling
// the message callback) when the description lacks a device or graphics queue.
DeviceHandle createDevice(const DeviceDesc& desc);

} // namespace Vorna::RHI::vulkan
