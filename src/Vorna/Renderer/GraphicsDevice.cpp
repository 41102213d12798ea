#include "Vorna/Renderer/GraphicsDevice.h"

#include "Vorna/Core/Application.h"
#include "Vorna/Platform/Vulkan/DeviceManager.h"
#include "Vorna/Platform/Vulkan/VulkanHpp.h"
#include "Vorna/RHI/Device.h"
#include "Vorna/RHI/Vulkan/VulkanUtils.h"

namespace Vorna::Utils {

RHI::IDevice* GetGraphicsDevice()
{
	DeviceManager* manager = Application::GetGraphicsDeviceManager();
	return manager ? manager->GetDevice() : nullptr;
}

bool CanFilterLinearly(RHI::Format format)
{
	RHI::IDevice* device = GetGraphicsDevice();
	const auto physicalDevice = device ? reinterpret_cast<VkPhysicalDevice>(device->getNativeObject(RHI::ObjectType::VK_PhysicalDevice)) : VK_NULL_HANDLE;
	if (!physicalDevice)
		return false;
	VkFormatProperties properties{};
	VULKAN_HPP_DEFAULT_DISPATCHER.vkGetPhysicalDeviceFormatProperties(physicalDevice, RHI::vulkan::convertFormat(format), &properties);
	return (properties.optimalTilingFeatures & VK_FORMAT_FEATURE_SAMPLED_IMAGE_FILTER_LINEAR_BIT) != 0;
}

bool HasTimestampQueries()
{
	RHI::IDevice* device = GetGraphicsDevice();
	const auto physicalDevice = device ? reinterpret_cast<VkPhysicalDevice>(device->getNativeObject(RHI::ObjectType::VK_PhysicalDevice)) : VK_NULL_HANDLE;
	if (!physicalDevice)
		return false;
	VkPhysicalDeviceProperties properties{};
	VULKAN_HPP_DEFAULT_DISPATCHER.vkGetPhysicalDeviceProperties(physicalDevice, &properties);
	return properties.limits.timestampComputeAndGraphics == VK_TRUE;
}

} // namespace Vorna::Utils
