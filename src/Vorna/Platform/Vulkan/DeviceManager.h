#pragma once

#include "Vorna/Platform/Vulkan/DeviceCreationParameters.h"
#include "Vorna/RHI/Device.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Vorna {

class Window;

// One physical device as the instance lists it.
struct AdapterInfo
{
	std::string name;
	uint32_t vendorID = 0;
	uint32_t deviceID = 0;
	uint64_t dedicatedVideoMemory = 0; // bytes in device-local heaps
	void* vkPhysicalDevice = nullptr;
};

// The one owner of a window's graphics device: instance, physical and logical device, the RHI
// device over them, and the parameters the swap chain is built from. Created, initialised and
// destroyed on the main thread; after creation its handles never change and any thread may read
// them (chiefly through GetDevice).
class DeviceManager
{
public:
	// A manager for the API and window (a GLFW window handle, or null for a headless device).
	// Null, with an error naming the API's number, for an API other than Vulkan. The caller owns it.
	static DeviceManager* Create(RHI::GraphicsAPI api, void* nativeWindow);
	// A Vulkan manager; null (the reason logged) when no Vulkan loader can be opened.
	static DeviceManager* CreateVK(void* nativeWindow);

	virtual ~DeviceManager() = default;

	// Copies the parameters, creates the instance, then the device. False when either fails; the
	// reasons are logged.
	bool CreateDevice(const DeviceCreationParameters& parameters, const char* windowTitle = nullptr);
	// As CreateDevice, with no window: no surface, swap chain or present queue.
	bool CreateHeadlessDevice(const DeviceCreationParameters& parameters);
	// Creates only the instance.
	bool CreateInstance(const InstanceParameters& parameters);

	// The live parameters; the surface check corrects them, the swap chain reads them.
	DeviceCreationParameters& GetDeviceParams() { return m_DeviceParams; }
	const DeviceCreationParameters& GetDeviceParams() const { return m_DeviceParams; }
	// Takes effect when the swap chain is next created.
	virtual void SetVsyncEnabled(bool enabled);

	// Corrects the parameters to what the surface (a VkSurfaceKHR as an integer) allows. True when
	// they fit and the present queue can present to it; a headless manager answers true at once.
	virtual bool InitSurfaceCapabilities(uint64_t surface) = 0;
	virtual bool EnumerateAdapters(std::vector<AdapterInfo>& adapters) = 0;
	// The RHI device every renderer object uses; null until CreateDevice succeeded. No reference is
	// added; it lives as long as the manager.
	virtual RHI::IDevice* GetDevice() const = 0;
	// Name of the graphics device; empty when there is none.
	virtual const char* GetRendererString() const = 0;
	// Driver name and information; empty when unknown.
	virtual const char* GetDriverString() const { return ""; }
	virtual RHI::GraphicsAPI GetGraphicsAPI() const = 0;
	// Device-local and other heaps' usage and budget in bytes. False, outputs untouched, without a
	// device or the memory-budget extension.
	virtual bool QueryGPUMemoryBudget(uint64_t& deviceLocalUsage, uint64_t& deviceLocalBudget, uint64_t& otherUsage, uint64_t& otherBudget) const;
	virtual bool IsVulkanInstanceExtensionEnabled(const char*) const { return false; }
	virtual bool IsVulkanDeviceExtensionEnabled(const char*) const { return false; }
	virtual bool IsVulkanLayerEnabled(const char*) const { return false; }
	// Append the enabled names without clearing the vector.
	virtual void GetEnabledVulkanInstanceExtensions(std::vector<std::string>&) const {}
	virtual void GetEnabledVulkanDeviceExtensions(std::vector<std::string>&) const {}
	virtual void GetEnabledVulkanLayers(std::vector<std::string>&) const {}

	// Frees device objects whose last use has finished. The frame loop calls it once per frame
	// under the renderer's graphics-queue lock, on the thread that executes render commands.
	virtual void RunGarbageCollection();

	void SetOwnerWindow(Window* window) { m_OwnerWindow = window; }
	bool IsInstanceCreated() const { return m_InstanceCreated; }

protected:
	DeviceManager() = default;
	explicit DeviceManager(void* nativeWindow) : m_NativeWindow(nativeWindow) {}

	virtual bool CreateInstanceInternal() = 0;
	virtual bool CreateDeviceInternal() = 0;

protected:
	DeviceCreationParameters m_DeviceParams;
	Window* m_OwnerWindow = nullptr;
	void* m_NativeWindow = nullptr;
	bool m_RequestedVSync = false;
	bool m_InstanceCreated = false;
};

} // namespace Vorna
