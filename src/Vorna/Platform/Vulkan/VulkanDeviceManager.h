#pragma once

#include "Vorna/Platform/Vulkan/DeviceManager.h"
#include "Vorna/Platform/Vulkan/VulkanNameNegotiation.h"

#include <vulkan/vulkan_core.h>

#include <memory>
#include <string>

namespace Vorna {

// The Vulkan device manager: opens the loader (libvulkan.so.1, then libvulkan.so), creates the
// instance, picks the physical device, creates the logical device, its queues and the RHI device.
// Failures of any of these, a thrown Vulkan error included, are logged and make CreateDevice
// return false. With the validation gate on, the validation layer and synchronisation validation
// are requested and every error report is counted.
class VulkanDeviceManager : public DeviceManager
{
public:
	struct VulkanExtensionSet
	{
		NameSet instance;
		NameSet layers;
		NameSet device;
	};

	explicit VulkanDeviceManager(void* nativeWindow);
	~VulkanDeviceManager() override;

	bool InitSurfaceCapabilities(uint64_t surface) override;
	bool EnumerateAdapters(std::vector<AdapterInfo>& adapters) override;
	RHI::IDevice* GetDevice() const override { return m_NvrhiDevice.Get(); }
	const char* GetRendererString() const override { return m_RendererString.c_str(); }
	const char* GetDriverString() const override { return m_DriverString.c_str(); }
	RHI::GraphicsAPI GetGraphicsAPI() const override { return RHI::GraphicsAPI::VULKAN; }
	bool QueryGPUMemoryBudget(uint64_t& deviceLocalUsage, uint64_t& deviceLocalBudget, uint64_t& otherUsage, uint64_t& otherBudget) const override;
	bool IsVulkanInstanceExtensionEnabled(const char* name) const override { return m_EnabledExtensions.instance.contains(name); }
	bool IsVulkanDeviceExtensionEnabled(const char* name) const override { return m_EnabledExtensions.device.contains(name); }
	bool IsVulkanLayerEnabled(const char* name) const override { return m_EnabledExtensions.layers.contains(name); }
	void GetEnabledVulkanInstanceExtensions(std::vector<std::string>& names) const override;
	void GetEnabledVulkanDeviceExtensions(std::vector<std::string>& names) const override;
	void GetEnabledVulkanLayers(std::vector<std::string>& names) const override;

	// The validation layer's report callback: logs each report (errors at error level, the rest as
	// warnings) unless its location is ignored; never aborts the call.
	static VkBool32 VKAPI_PTR vulkanDebugCallback(VkDebugReportFlagsEXT flags, VkDebugReportObjectTypeEXT objectType, uint64_t object, size_t location,
		int32_t code, const char* layerPrefix, const char* message, void* userData);

	// Read by the swap chain and windows; written only by the manager.
	VkInstance m_Instance = VK_NULL_HANDLE;
	VkDebugReportCallbackEXT m_DebugReportCallback = VK_NULL_HANDLE;
	VkPhysicalDevice m_PhysicalDevice = VK_NULL_HANDLE;
	int32_t m_GraphicsQueueFamily = -1;
	int32_t m_ComputeQueueFamily = -1;
	int32_t m_TransferQueueFamily = -1;
	int32_t m_PresentQueueFamily = -1;
	VkDevice m_Device = VK_NULL_HANDLE;
	VkQueue m_GraphicsQueue = VK_NULL_HANDLE;
	VkQueue m_ComputeQueue = VK_NULL_HANDLE;
	VkQueue m_TransferQueue = VK_NULL_HANDLE;
	VkQueue m_PresentQueue = VK_NULL_HANDLE;
	bool m_SwapChainMutableFormatSupported = false;
	bool m_BufferDeviceAddressSupported = false;

protected:
	bool CreateInstanceInternal() override;
	bool CreateDeviceInternal() override;

private:
	struct Loader;

	bool createInstance();
	void installDebugCallback();
	bool pickPhysicalDevice();
	bool FindQueueFamilies(VkPhysicalDevice physicalDevice);
	bool createDevice();

private:
	VulkanExtensionSet m_EnabledExtensions;
	VulkanExtensionSet m_OptionalExtensions;
	NameSet m_RayTracingExtensions;
	std::string m_RendererString;
	std::string m_DriverString;
	RHI::DeviceHandle m_NvrhiDevice;
	std::unique_ptr<Loader> m_Loader;
};

} // namespace Vorna
