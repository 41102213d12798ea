#pragma once

#include "Vorna/RHI/RHITypes.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

struct VkDeviceCreateInfo;

namespace Vorna {

// What an instance is created with.
struct InstanceParameters
{
	// Validation layer and debug reports, both taken only when the system offers them.
	bool enableDebugRuntime = false;
	// No window: no window-system extensions, no surface, no swap chain, no present queue.
	bool headlessDevice = false;
	std::vector<std::string> requiredVulkanInstanceExtensions;
	std::vector<std::string> requiredVulkanLayers;
	std::vector<std::string> optionalVulkanInstanceExtensions;
	std::vector<std::string> optionalVulkanLayers;
};

// What a device is created with. The surface check may correct the swap-chain fields in place.
struct DeviceCreationParameters : InstanceParameters
{
	int32_t windowPositionX = -1; // system window units; -1 leaves placement to the window system
	int32_t windowPositionY = -1;
	uint32_t backBufferWidth = 1280;  // pixels
	uint32_t backBufferHeight = 720;  // pixels
	uint32_t refreshRate = 0;         // hertz; 0 for the monitor's
	uint32_t swapChainImageCount = 3;
	RHI::Format swapChainFormat = RHI::Format::RGBA8_UNORM;
	uint32_t swapChainSampleCount = 1;
	uint32_t maxFramesInFlight = 2;
	bool enableNvrhiValidationLayer = false;
	bool vsyncEnabled = false;
	bool enableRayTracingExtensions = false;
	bool enableComputeQueue = false;
	bool enableCopyQueue = false;
	int32_t adapterIndex = -1; // physical device to use; -1 lets the manager choose
	std::vector<std::string> requiredVulkanDeviceExtensions;
	std::vector<std::string> optionalVulkanDeviceExtensions;
	// Validation report locations whose messages are dropped (unless the validation gate is on).
	std::vector<uint64_t> ignoredVulkanValidationMessageLocations;
	std::function<void(VkDeviceCreateInfo&)> deviceCreateInfoCallback;
	// A caller's Vulkan structure chain appended to the device feature query.
	void* physicalDeviceFeatures2Extensions = nullptr;
};

} // namespace Vorna
