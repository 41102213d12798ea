#include "Vorna/Platform/Vulkan/VulkanDeviceManager.h"

#include "Vorna/Core/Assert.h"
#include "Vorna/Core/Log.h"
#include "Vorna/Platform/Vulkan/DefaultMessageCallback.h"
#include "Vorna/Platform/Vulkan/PhysicalDeviceSelection.h"
#include "Vorna/Platform/Vulkan/SurfaceCapabilities.h"
#include "Vorna/Platform/Vulkan/VulkanHpp.h"
#include "Vorna/Platform/Vulkan/VulkanValidationGate.h"
#include "Vorna/RHI/Vulkan/VulkanDevice.h"
#include "Vorna/RHI/Vulkan/VulkanUtils.h"

#define GLFW_INCLUDE_VULKAN
#include <GLFW/glfw3.h>

#include <algorithm>
#include <cstring>
#include <exception>
#include <unordered_set>

#include <dlfcn.h>
#include <link.h>

VULKAN_HPP_DEFAULT_DISPATCH_LOADER_DYNAMIC_STORAGE

namespace Vorna {

namespace {

constexpr const char* ValidationLayerName = "VK_LAYER_KHRONOS_validation";
constexpr const char* DebugReportExtensionName = "VK_EXT_debug_report";
constexpr const char* ValidationFeaturesExtensionName = "VK_EXT_validation_features";

std::vector<std::string> ExtensionNames(const std::vector<vk::ExtensionProperties>& properties)
{
	std::vector<std::string> names;
	names.reserve(properties.size());
	for (const vk::ExtensionProperties& property : properties)
		names.emplace_back(property.extensionName.data());
	return names;
}

void AppendSet(std::vector<std::string>& names, const NameSet& set)
{
	names.insert(names.end(), set.begin(), set.end());
}

void LogNames(const char* header, const NameSet& names)
{
	VN_CORE_INFO("{}", header);
	for (const std::string& name : names)
		VN_CORE_INFO("    {}", name);
}

// Vulkan-Hpp reports failures by throwing; the device layer turns them into a logged false.
template<typename Function>
bool Guarded(const char* step, Function&& function)
{
	try
	{
		return function();
	}
	catch (const std::exception& exception)
	{
		VN_CORE_ERROR("{} failed: {}", step, exception.what());
	}
	return false;
}

// Under the leak checker, drivers and layers stay mapped after the loader closes them, so a leak
// they leave at exit is reported (and suppressed) by their library's name rather than as an
// unknown module.
void PinDriverLibrariesForLeakReports()
{
#if defined(__SANITIZE_ADDRESS__)
	dl_iterate_phdr(
		[](dl_phdr_info* info, size_t, void*) {
			const char* name = info->dlpi_name;
			if (name && (std::strstr(name, "libvulkan") || std::strstr(name, "VkLayer_") || std::strstr(name, "libLLVM")))
				dlopen(name, RTLD_LAZY | RTLD_NOLOAD | RTLD_NODELETE);
			return 0;
		},
		nullptr);
#endif
}

} // namespace

struct VulkanDeviceManager::Loader
{
	vk::DynamicLoader Library;
};

DeviceManager* DeviceManager::CreateVK(void* nativeWindow)
{
	return new VulkanDeviceManager(nativeWindow);
}

VulkanDeviceManager::VulkanDeviceManager(void* nativeWindow)
	: DeviceManager(nativeWindow)
{
	m_EnabledExtensions.instance = { "VK_KHR_get_physical_device_properties2" };
	m_EnabledExtensions.device = { "VK_KHR_maintenance1" };
	m_OptionalExtensions.instance = { "VK_EXT_sampler_filter_minmax", "VK_EXT_debug_utils", "VK_KHR_portability_enumeration" };
	m_OptionalExtensions.device = { "VK_EXT_debug_marker", "VK_EXT_descriptor_indexing", "VK_KHR_buffer_device_address", "VK_NV_mesh_shader",
		"VK_KHR_fragment_shading_rate", "VK_KHR_synchronization2", "VK_KHR_maintenance4", "VK_KHR_swapchain_mutable_format",
		"VK_EXT_memory_budget", "VK_KHR_portability_subset" };
	m_RayTracingExtensions = { "VK_KHR_acceleration_structure", "VK_KHR_deferred_host_operations", "VK_KHR_pipeline_library", "VK_KHR_ray_query",
		"VK_KHR_ray_tracing_pipeline" };

	// A missing loader is reported when the device is asked for, so the caller sees a false.
	try
	{
		m_Loader = std::make_unique<Loader>();
	}
	catch (const std::exception& exception)
	{
		VN_CORE_ERROR("{}", exception.what());
	}
}

VulkanDeviceManager::~VulkanDeviceManager()
{
	PinDriverLibrariesForLeakReports();
	m_NvrhiDevice = nullptr;
	m_RendererString.clear();
	if (m_Device)
	{
		VULKAN_HPP_DEFAULT_DISPATCHER.vkDestroyDevice(m_Device, nullptr);
		m_Device = VK_NULL_HANDLE;
	}
	if (m_DebugReportCallback)
	{
		VULKAN_HPP_DEFAULT_DISPATCHER.vkDestroyDebugReportCallbackEXT(m_Instance, m_DebugReportCallback, nullptr);
		m_DebugReportCallback = VK_NULL_HANDLE;
	}
	if (m_Instance)
	{
		VULKAN_HPP_DEFAULT_DISPATCHER.vkDestroyInstance(m_Instance, nullptr);
		m_Instance = VK_NULL_HANDLE;
	}
	m_InstanceCreated = false;
	m_Loader.reset();
}

bool VulkanDeviceManager::CreateInstanceInternal()
{
	if (!m_Loader)
	{
		VN_CORE_ERROR("Failed to load vulkan library!");
		return false;
	}
	if (VulkanValidationGate::IsEnabled())
		m_DeviceParams.enableDebugRuntime = true;
	if (m_DeviceParams.enableDebugRuntime)
	{
		m_OptionalExtensions.instance.insert(DebugReportExtensionName);
		m_OptionalExtensions.layers.insert(ValidationLayerName);
	}
	if (VulkanValidationGate::IsEnabled())
		m_OptionalExtensions.instance.insert(ValidationFeaturesExtensionName);

	return Guarded("Creating the Vulkan instance", [this] {
		auto getInstanceProcAddr = m_Loader->Library.getProcAddress<PFN_vkGetInstanceProcAddr>("vkGetInstanceProcAddr");
		if (!getInstanceProcAddr)
		{
			VN_CORE_ERROR("The Vulkan loader does not export vkGetInstanceProcAddr");
			return false;
		}
		VULKAN_HPP_DEFAULT_DISPATCHER.init(getInstanceProcAddr);
		return createInstance();
	});
}

bool VulkanDeviceManager::createInstance()
{
	if (!m_DeviceParams.headlessDevice)
	{
		if (!glfwVulkanSupported())
		{
			VN_CORE_ERROR("GLFW reports that Vulkan is not supported. Perhaps missing a call to glfwInit()?");
			return false;
		}
		uint32_t count = 0;
		const char** names = glfwGetRequiredInstanceExtensions(&count);
		if (!names)
		{
			std::string message = "glfwGetRequiredInstanceExtensions returned NULL.";
			const char* description = nullptr;
			const int code = glfwGetError(&description);
			if (description && *description)
				message += fmt::format("\nGLFW error ({}): {}", code, description);
			message += "\n\nThis usually means no Vulkan-capable GPU driver is installed.\nThe Vulkan loader may be present but no ICD (Installable "
					   "Client Driver) was found.\n\nPlease install or update your GPU drivers (NVIDIA, AMD, or Intel).";
			VN_CORE_FATAL_TAG("Renderer", "{}", message);
			VN_CORE_VERIFY(false, "{}", message);
		}
		for (uint32_t index = 0; index < count; ++index)
			m_EnabledExtensions.instance.insert(names[index]);
	}

	for (const std::string& name : m_DeviceParams.requiredVulkanInstanceExtensions)
		m_EnabledExtensions.instance.insert(name);
	for (const std::string& name : m_DeviceParams.optionalVulkanInstanceExtensions)
		m_OptionalExtensions.instance.insert(name);
	for (const std::string& name : m_DeviceParams.requiredVulkanLayers)
		m_EnabledExtensions.layers.insert(name);
	for (const std::string& name : m_DeviceParams.optionalVulkanLayers)
		m_OptionalExtensions.layers.insert(name);

	std::vector<std::string> offeredLayers;
	for (const vk::LayerProperties& layer : vk::enumerateInstanceLayerProperties())
		offeredLayers.emplace_back(layer.layerName.data());

	// Extensions a wanted layer provides (validation features) are offered only through the layer.
	std::vector<std::string> offeredExtensions = ExtensionNames(vk::enumerateInstanceExtensionProperties());
	for (const std::string& layer : offeredLayers)
	{
		if (m_OptionalExtensions.layers.contains(layer) || m_EnabledExtensions.layers.contains(layer))
		{
			const std::vector<std::string> layerExtensions = ExtensionNames(vk::enumerateInstanceExtensionProperties(std::string(layer)));
			offeredExtensions.insert(offeredExtensions.end(), layerExtensions.begin(), layerExtensions.end());
		}
	}

	const NameNegotiation extensions = NegotiateNames(m_EnabledExtensions.instance, m_OptionalExtensions.instance, offeredExtensions);
	if (!extensions.Missing.empty())
	{
		VN_CORE_ERROR("{}", MissingNamesMessage("Cannot create a Vulkan instance because the following required extension(s) are not supported:", extensions.Missing));
		return false;
	}
	m_EnabledExtensions.instance = extensions.Enabled;
	LogNames("Enabled Vulkan instance extensions:", m_EnabledExtensions.instance);

	const NameNegotiation layers = NegotiateNames(m_EnabledExtensions.layers, m_OptionalExtensions.layers, offeredLayers);
	if (!layers.Missing.empty())
	{
		VN_CORE_ERROR("{}", MissingNamesMessage("Cannot create a Vulkan instance because the following required layer(s) are not supported:", layers.Missing));
		return false;
	}
	m_EnabledExtensions.layers = layers.Enabled;
	if (m_DeviceParams.enableDebugRuntime && !m_EnabledExtensions.layers.contains(ValidationLayerName))
		VN_CORE_WARN("Vulkan validation layers requested but not available. Install the vulkan-validationlayers package for debug diagnostics.");
	LogNames("Enabled Vulkan layers:", m_EnabledExtensions.layers);

	const std::vector<const char*> layerNames = stringSetToVector(m_EnabledExtensions.layers);
	const std::vector<const char*> extensionNames = stringSetToVector(m_EnabledExtensions.instance);

	uint32_t apiVersion = 0;
	if (const VkResult result = VULKAN_HPP_DEFAULT_DISPATCHER.vkEnumerateInstanceVersion(&apiVersion); result != VK_SUCCESS)
	{
		VN_CORE_ERROR("Call to vkEnumerateInstanceVersion failed, error code = {}", RHI::vulkan::resultToString(result));
		return false;
	}
	if (const std::optional<std::string> problem = CheckInstanceVersion(apiVersion))
	{
		VN_CORE_ERROR("{}", *problem);
		return false;
	}

	VkApplicationInfo applicationInfo{ VK_STRUCTURE_TYPE_APPLICATION_INFO };
	applicationInfo.apiVersion = apiVersion;
	VkInstanceCreateInfo createInfo{ VK_STRUCTURE_TYPE_INSTANCE_CREATE_INFO };
	createInfo.pApplicationInfo = &applicationInfo;
	createInfo.enabledLayerCount = uint32_t(layerNames.size());
	createInfo.ppEnabledLayerNames = layerNames.data();
	createInfo.enabledExtensionCount = uint32_t(extensionNames.size());
	createInfo.ppEnabledExtensionNames = extensionNames.data();
	if (extensions.Portability)
		createInfo.flags |= VK_INSTANCE_CREATE_ENUMERATE_PORTABILITY_BIT_KHR;

	// Under the gate, synchronisation validation too: hazards between submissions are errors.
	const VkValidationFeatureEnableEXT enabledFeatures[] = { VK_VALIDATION_FEATURE_ENABLE_SYNCHRONIZATION_VALIDATION_EXT };
	VkValidationFeaturesEXT validationFeatures{ VK_STRUCTURE_TYPE_VALIDATION_FEATURES_EXT };
	validationFeatures.enabledValidationFeatureCount = 1;
	validationFeatures.pEnabledValidationFeatures = enabledFeatures;
	if (VulkanValidationGate::IsEnabled() && m_EnabledExtensions.instance.contains(ValidationFeaturesExtensionName))
		createInfo.pNext = &validationFeatures;

	VkInstance instance = VK_NULL_HANDLE;
	if (const VkResult result = VULKAN_HPP_DEFAULT_DISPATCHER.vkCreateInstance(&createInfo, nullptr, &instance); result != VK_SUCCESS)
	{
		VN_CORE_ERROR("Failed to create a Vulkan instance, error code = {}", RHI::vulkan::resultToString(result));
		return false;
	}
	m_Instance = instance;
	VULKAN_HPP_DEFAULT_DISPATCHER.init(vk::Instance(m_Instance));
	return true;
}

void VulkanDeviceManager::installDebugCallback()
{
	VkDebugReportCallbackCreateInfoEXT createInfo{ VK_STRUCTURE_TYPE_DEBUG_REPORT_CALLBACK_CREATE_INFO_EXT };
	createInfo.flags = VK_DEBUG_REPORT_WARNING_BIT_EXT | VK_DEBUG_REPORT_PERFORMANCE_WARNING_BIT_EXT | VK_DEBUG_REPORT_ERROR_BIT_EXT;
	createInfo.pfnCallback = &VulkanDeviceManager::vulkanDebugCallback;
	createInfo.pUserData = this;
	const VkResult result = VULKAN_HPP_DEFAULT_DISPATCHER.vkCreateDebugReportCallbackEXT(m_Instance, &createInfo, nullptr, &m_DebugReportCallback);
	VN_CORE_VERIFY(result == VK_SUCCESS);
}

VkBool32 VulkanDeviceManager::vulkanDebugCallback(VkDebugReportFlagsEXT flags, VkDebugReportObjectTypeEXT, uint64_t, size_t location, int32_t code,
	const char* layerPrefix, const char* message, void* userData)
{
	const bool gate = VulkanValidationGate::IsEnabled();
	if (const auto* manager = static_cast<const VulkanDeviceManager*>(userData); manager && !gate)
	{
		const std::vector<uint64_t>& ignored = manager->m_DeviceParams.ignoredVulkanValidationMessageLocations;
		if (std::find(ignored.begin(), ignored.end(), uint64_t(location)) != ignored.end())
			return VK_FALSE;
	}

	const std::string text = fmt::format("[Renderer] [Vulkan: location=0x{0:x} code={1}, layerPrefix='{2}'] {3}\n", location, code,
		layerPrefix ? layerPrefix : "", message ? message : "");
	if (flags & VK_DEBUG_REPORT_ERROR_BIT_EXT)
	{
		VN_CORE_ERROR("{}", text);
		VulkanValidationGate::ReportError(text);
	}
	else
	{
		VN_CORE_WARN("{}", text);
	}
	return VK_FALSE;
}

bool VulkanDeviceManager::CreateDeviceInternal()
{
	return Guarded("Creating the Vulkan device", [this] {
		if (m_DeviceParams.enableDebugRuntime && IsVulkanInstanceExtensionEnabled(DebugReportExtensionName))
			installDebugCallback();

		for (const std::string& name : m_DeviceParams.requiredVulkanDeviceExtensions)
			m_EnabledExtensions.device.insert(name);
		for (const std::string& name : m_DeviceParams.optionalVulkanDeviceExtensions)
			m_OptionalExtensions.device.insert(name);

		// Surfaces list the BGRA order first; the swap chain asks for what it will most likely get.
		if (!m_DeviceParams.headlessDevice)
		{
			if (m_DeviceParams.swapChainFormat == RHI::Format::SRGBA8_UNORM)
				m_DeviceParams.swapChainFormat = RHI::Format::SBGRA8_UNORM;
			else if (m_DeviceParams.swapChainFormat == RHI::Format::RGBA8_UNORM)
				m_DeviceParams.swapChainFormat = RHI::Format::BGRA8_UNORM;
		}

		if (!pickPhysicalDevice() || !FindQueueFamilies(m_PhysicalDevice) || !createDevice())
			return false;

		RHI::vulkan::DeviceDesc desc;
		desc.errorCB = &DefaultMessageCallback::GetInstance();
		desc.instance = m_Instance;
		desc.physicalDevice = m_PhysicalDevice;
		desc.device = m_Device;
		desc.graphicsQueue = m_GraphicsQueue;
		desc.graphicsQueueIndex = m_GraphicsQueueFamily;
		if (m_DeviceParams.enableCopyQueue)
		{
			desc.transferQueue = m_TransferQueue;
			desc.transferQueueIndex = m_TransferQueueFamily;
		}
		if (m_DeviceParams.enableComputeQueue)
		{
			desc.computeQueue = m_ComputeQueue;
			desc.computeQueueIndex = m_ComputeQueueFamily;
		}
		AppendSet(desc.instanceExtensions, m_EnabledExtensions.instance);
		AppendSet(desc.deviceExtensions, m_EnabledExtensions.device);
		desc.maxTimerQueries = 2048;
		desc.bufferDeviceAddressSupported = m_BufferDeviceAddressSupported;
		m_NvrhiDevice = RHI::vulkan::createDevice(desc);
		return bool(m_NvrhiDevice);
	});
}

bool VulkanDeviceManager::pickPhysicalDevice()
{
	const std::vector<vk::PhysicalDevice> devices = vk::Instance(m_Instance).enumeratePhysicalDevices();
	std::vector<PhysicalDeviceCandidate> candidates;
	candidates.reserve(devices.size());
	for (const vk::PhysicalDevice& device : devices)
	{
		const vk::PhysicalDeviceProperties properties = device.getProperties();
		const vk::PhysicalDeviceFeatures features = device.getFeatures();
		PhysicalDeviceCandidate& candidate = candidates.emplace_back();
		candidate.Name = properties.deviceName.data();
		candidate.Discrete = properties.deviceType == vk::PhysicalDeviceType::eDiscreteGpu;
		candidate.Extensions = ExtensionNames(device.enumerateDeviceExtensionProperties());
		candidate.SamplerAnisotropy = features.samplerAnisotropy;
		candidate.TextureCompressionBC = features.textureCompressionBC;
		candidate.HasQueueFamilies = FindQueueFamilies(device);
	}

	const PhysicalDeviceChoice choice = SelectPhysicalDevice(candidates, m_EnabledExtensions.device, m_DeviceParams.adapterIndex);
	if (choice.Index < 0)
	{
		VN_CORE_ERROR("{}", choice.ErrorText);
		return false;
	}
	m_PhysicalDevice = devices[size_t(choice.Index)];
	return true;
}

bool VulkanDeviceManager::FindQueueFamilies(VkPhysicalDevice physicalDevice)
{
	m_GraphicsQueueFamily = m_ComputeQueueFamily = m_TransferQueueFamily = m_PresentQueueFamily = -1;
	const std::vector<vk::QueueFamilyProperties> families = vk::PhysicalDevice(physicalDevice).getQueueFamilyProperties();
	for (size_t index = 0; index < families.size(); ++index)
	{
		const vk::QueueFamilyProperties& family = families[index];
		if (family.queueCount == 0)
			continue;
		const auto flags = family.queueFlags;
		const auto family32 = int32_t(index);
		if (m_GraphicsQueueFamily < 0 && (flags & vk::QueueFlagBits::eGraphics))
			m_GraphicsQueueFamily = family32;
		if (m_ComputeQueueFamily < 0 && (flags & (vk::QueueFlagBits::eGraphics | vk::QueueFlagBits::eCompute)) == vk::QueueFlagBits::eCompute)
			m_ComputeQueueFamily = family32;
		if (m_TransferQueueFamily < 0
			&& (flags & (vk::QueueFlagBits::eGraphics | vk::QueueFlagBits::eCompute | vk::QueueFlagBits::eTransfer)) == vk::QueueFlagBits::eTransfer)
			m_TransferQueueFamily = family32;
		if (m_PresentQueueFamily < 0 && !m_DeviceParams.headlessDevice
			&& glfwGetPhysicalDevicePresentationSupport(m_Instance, physicalDevice, uint32_t(index)) == GLFW_TRUE)
			m_PresentQueueFamily = family32;
	}

	if (m_GraphicsQueueFamily < 0)
		return false;
	if (m_PresentQueueFamily < 0 && !m_DeviceParams.headlessDevice)
		return false;
	if (m_ComputeQueueFamily < 0 && m_DeviceParams.enableComputeQueue)
		return false;
	if (m_TransferQueueFamily < 0 && m_DeviceParams.enableCopyQueue)
		return false;
	return true;
}

bool VulkanDeviceManager::createDevice()
{
	const vk::PhysicalDevice physicalDevice(m_PhysicalDevice);
	for (const vk::ExtensionProperties& extension : physicalDevice.enumerateDeviceExtensionProperties())
	{
		const std::string name = extension.extensionName.data();
		if (m_OptionalExtensions.device.contains(name) && !(m_DeviceParams.headlessDevice && name == "VK_KHR_swapchain_mutable_format"))
			m_EnabledExtensions.device.insert(name);
		if (m_DeviceParams.enableRayTracingExtensions && m_RayTracingExtensions.contains(name))
			m_EnabledExtensions.device.insert(name);
	}
	if (!m_DeviceParams.headlessDevice)
		m_EnabledExtensions.device.insert("VK_KHR_swapchain");

	vk::PhysicalDeviceDriverProperties driverProperties;
	vk::PhysicalDeviceProperties2 properties2;
	properties2.pNext = &driverProperties;
	physicalDevice.getProperties2(&properties2);
	const vk::PhysicalDeviceProperties& properties = properties2.properties;
	m_RendererString = properties.deviceName.data();
	const std::string driverName = driverProperties.driverName.data();
	const std::string driverInfo = driverProperties.driverInfo.data();
	m_DriverString = !driverName.empty() && !driverInfo.empty() ? driverName + " " + driverInfo : driverName + driverInfo;

	LogNames("Enabled Vulkan device extensions:", m_EnabledExtensions.device);
	const auto enabled = [this](const char* name) { return m_EnabledExtensions.device.contains(name); };
	m_SwapChainMutableFormatSupported = enabled("VK_KHR_swapchain_mutable_format");

	// Query what the device supports; every feature below is enabled only where it is reported.
	const bool vulkan13 = properties.apiVersion >= VK_API_VERSION_1_3;
	vk::PhysicalDeviceVulkan11Features reported11;
	vk::PhysicalDeviceVulkan12Features reported12;
	vk::PhysicalDeviceVulkan13Features reported13;
	vk::PhysicalDeviceMaintenance4Features reportedMaintenance4;
	vk::PhysicalDeviceFeatures2 reported;
	reported.pNext = &reported11;
	reported11.pNext = &reported12;
	void** tail = &reported12.pNext;
	if (vulkan13)
	{
		*tail = &reported13;
		tail = &reported13.pNext;
	}
	else if (enabled("VK_KHR_maintenance4"))
	{
		*tail = &reportedMaintenance4;
		tail = &reportedMaintenance4.pNext;
	}
	*tail = m_DeviceParams.physicalDeviceFeatures2Extensions;
	physicalDevice.getFeatures2(&reported);
	const vk::PhysicalDeviceFeatures& core = reported.features;

	std::unordered_set<int32_t> families = { m_GraphicsQueueFamily };
	if (!m_DeviceParams.headlessDevice)
		families.insert(m_PresentQueueFamily);
	if (m_DeviceParams.enableComputeQueue)
		families.insert(m_ComputeQueueFamily);
	if (m_DeviceParams.enableCopyQueue)
		families.insert(m_TransferQueueFamily);
	const float priority = 1.0f;
	std::vector<VkDeviceQueueCreateInfo> queues;
	for (int32_t family : families)
	{
		VkDeviceQueueCreateInfo& queue = queues.emplace_back(VkDeviceQueueCreateInfo{ VK_STRUCTURE_TYPE_DEVICE_QUEUE_CREATE_INFO });
		queue.queueFamilyIndex = uint32_t(family);
		queue.queueCount = 1;
		queue.pQueuePriorities = &priority;
	}

	VkPhysicalDeviceFeatures features{};
	features.imageCubeArray = core.imageCubeArray;
	features.independentBlend = core.independentBlend;
	features.tessellationShader = core.tessellationShader;
	features.dualSrcBlend = core.dualSrcBlend;
	features.depthBiasClamp = core.depthBiasClamp;
	features.fillModeNonSolid = core.fillModeNonSolid;
	features.multiViewport = core.multiViewport;
	features.samplerAnisotropy = core.samplerAnisotropy;
	features.textureCompressionBC = core.textureCompressionBC;
	features.shaderImageGatherExtended = core.shaderImageGatherExtended;
	features.shaderInt16 = core.shaderInt16;
	// Compute shaders that write images of any colour format (mip chains, blits) declare no format.
	features.shaderStorageImageWriteWithoutFormat = core.shaderStorageImageWriteWithoutFormat;

	VkPhysicalDeviceVulkan11Features features11{ VK_STRUCTURE_TYPE_PHYSICAL_DEVICE_VULKAN_1_1_FEATURES };
	features11.storageBuffer16BitAccess = reported11.storageBuffer16BitAccess;
	VkPhysicalDeviceVulkan12Features features12{ VK_STRUCTURE_TYPE_PHYSICAL_DEVICE_VULKAN_1_2_FEATURES };
	features12.descriptorIndexing = reported12.descriptorIndexing;
	features12.shaderSampledImageArrayNonUniformIndexing = reported12.shaderSampledImageArrayNonUniformIndexing;
	features12.descriptorBindingPartiallyBound = reported12.descriptorBindingPartiallyBound;
	features12.descriptorBindingVariableDescriptorCount = reported12.descriptorBindingVariableDescriptorCount;
	features12.runtimeDescriptorArray = reported12.runtimeDescriptorArray;
	features12.timelineSemaphore = reported12.timelineSemaphore;
	features12.bufferDeviceAddress = reported12.bufferDeviceAddress;
	features12.samplerFilterMinmax = reported12.samplerFilterMinmax;
	features12.samplerMirrorClampToEdge = reported12.samplerMirrorClampToEdge;
	features12.pNext = &features11;
	VkPhysicalDeviceVulkan13Features features13{ VK_STRUCTURE_TYPE_PHYSICAL_DEVICE_VULKAN_1_3_FEATURES };
	features13.synchronization2 = reported13.synchronization2;
	features13.dynamicRendering = reported13.dynamicRendering;
	features13.maintenance4 = reported13.maintenance4;
	VkPhysicalDeviceMaintenance4Features maintenance4 = reportedMaintenance4;
	maintenance4.pNext = nullptr;
	if (vulkan13)
		features11.pNext = &features13;
	else if (enabled("VK_KHR_maintenance4"))
		features11.pNext = &maintenance4;

	const std::vector<const char*> extensionNames = stringSetToVector(m_EnabledExtensions.device);
	VkDeviceCreateInfo createInfo{ VK_STRUCTURE_TYPE_DEVICE_CREATE_INFO };
	createInfo.pNext = &features12;
	createInfo.queueCreateInfoCount = uint32_t(queues.size());
	createInfo.pQueueCreateInfos = queues.data();
	createInfo.enabledExtensionCount = uint32_t(extensionNames.size());
	createInfo.ppEnabledExtensionNames = extensionNames.data();
	createInfo.pEnabledFeatures = &features;
	if (m_DeviceParams.deviceCreateInfoCallback)
		m_DeviceParams.deviceCreateInfoCallback(createInfo);

	if (const VkResult result = VULKAN_HPP_DEFAULT_DISPATCHER.vkCreateDevice(m_PhysicalDevice, &createInfo, nullptr, &m_Device); result != VK_SUCCESS)
	{
		m_Device = VK_NULL_HANDLE;
		VN_CORE_ERROR("Failed to create a Vulkan logical device, error code = {}", RHI::vulkan::resultToString(result));
		return false;
	}

	VULKAN_HPP_DEFAULT_DISPATCHER.vkGetDeviceQueue(m_Device, uint32_t(m_GraphicsQueueFamily), 0, &m_GraphicsQueue);
	if (m_DeviceParams.enableComputeQueue)
		VULKAN_HPP_DEFAULT_DISPATCHER.vkGetDeviceQueue(m_Device, uint32_t(m_ComputeQueueFamily), 0, &m_ComputeQueue);
	if (m_DeviceParams.enableCopyQueue)
		VULKAN_HPP_DEFAULT_DISPATCHER.vkGetDeviceQueue(m_Device, uint32_t(m_TransferQueueFamily), 0, &m_TransferQueue);
	if (!m_DeviceParams.headlessDevice)
		VULKAN_HPP_DEFAULT_DISPATCHER.vkGetDeviceQueue(m_Device, uint32_t(m_PresentQueueFamily), 0, &m_PresentQueue);

	VULKAN_HPP_DEFAULT_DISPATCHER.init(vk::Device(m_Device));
	m_BufferDeviceAddressSupported = features12.bufferDeviceAddress == VK_TRUE;
	VN_CORE_INFO("Created Vulkan device: {}", m_RendererString);
	return true;
}

bool VulkanDeviceManager::InitSurfaceCapabilities(uint64_t surfaceHandle)
{
	if (m_DeviceParams.headlessDevice)
		return true;
	if (surfaceHandle == 0)
	{
		VN_CORE_ERROR("[Renderer] InitSurfaceCapabilities called without a valid window surface");
		return false;
	}

	return Guarded("Reading the surface capabilities", [this, surfaceHandle] {
		const vk::PhysicalDevice physicalDevice(m_PhysicalDevice);
		const vk::SurfaceKHR surface(reinterpret_cast<VkSurfaceKHR>(surfaceHandle));
		const vk::SurfaceCapabilitiesKHR capabilities = physicalDevice.getSurfaceCapabilitiesKHR(surface);
		SurfaceCapabilityRecord record;
		record.MinImageCount = capabilities.minImageCount;
		record.MaxImageCount = capabilities.maxImageCount;
		record.CurrentWidth = capabilities.currentExtent.width;
		record.CurrentHeight = capabilities.currentExtent.height;
		record.MinWidth = capabilities.minImageExtent.width;
		record.MinHeight = capabilities.minImageExtent.height;
		record.MaxWidth = capabilities.maxImageExtent.width;
		record.MaxHeight = capabilities.maxImageExtent.height;
		for (const vk::SurfaceFormatKHR& format : physicalDevice.getSurfaceFormatsKHR(surface))
			record.Formats.push_back({ uint32_t(format.format), uint32_t(format.colorSpace) });
		for (const vk::PresentModeKHR mode : physicalDevice.getSurfacePresentModesKHR(surface))
			record.PresentModes.push_back(uint32_t(mode));
		record.PresentSupported = m_PresentQueueFamily >= 0 && physicalDevice.getSurfaceSupportKHR(uint32_t(m_PresentQueueFamily), surface);
		return ApplySurfaceCapabilities(m_DeviceParams, record);
	});
}

bool VulkanDeviceManager::EnumerateAdapters(std::vector<AdapterInfo>& adapters)
{
	if (!m_Instance)
		return false;
	return Guarded("Listing the Vulkan adapters", [this, &adapters] {
		adapters.clear();
		for (const vk::PhysicalDevice& device : vk::Instance(m_Instance).enumeratePhysicalDevices())
		{
			const vk::PhysicalDeviceProperties properties = device.getProperties();
			const vk::PhysicalDeviceMemoryProperties memory = device.getMemoryProperties();
			AdapterInfo& adapter = adapters.emplace_back();
			adapter.name = properties.deviceName.data();
			adapter.vendorID = properties.vendorID;
			adapter.deviceID = properties.deviceID;
			for (uint32_t heap = 0; heap < memory.memoryHeapCount; ++heap)
			{
				if (memory.memoryHeaps[heap].flags & vk::MemoryHeapFlagBits::eDeviceLocal)
					adapter.dedicatedVideoMemory += memory.memoryHeaps[heap].size;
			}
			adapter.vkPhysicalDevice = static_cast<VkPhysicalDevice>(device);
		}
		return true;
	});
}

bool VulkanDeviceManager::QueryGPUMemoryBudget(uint64_t& deviceLocalUsage, uint64_t& deviceLocalBudget, uint64_t& otherUsage, uint64_t& otherBudget) const
{
	if (!m_PhysicalDevice || !IsVulkanDeviceExtensionEnabled("VK_EXT_memory_budget"))
		return false;
	VkPhysicalDeviceMemoryBudgetPropertiesEXT budget{ VK_STRUCTURE_TYPE_PHYSICAL_DEVICE_MEMORY_BUDGET_PROPERTIES_EXT };
	VkPhysicalDeviceMemoryProperties2 properties{ VK_STRUCTURE_TYPE_PHYSICAL_DEVICE_MEMORY_PROPERTIES_2 };
	properties.pNext = &budget;
	VULKAN_HPP_DEFAULT_DISPATCHER.vkGetPhysicalDeviceMemoryProperties2(m_PhysicalDevice, &properties);
	deviceLocalUsage = deviceLocalBudget = otherUsage = otherBudget = 0;
	for (uint32_t heap = 0; heap < properties.memoryProperties.memoryHeapCount; ++heap)
	{
		const bool deviceLocal = properties.memoryProperties.memoryHeaps[heap].flags & VK_MEMORY_HEAP_DEVICE_LOCAL_BIT;
		(deviceLocal ? deviceLocalUsage : otherUsage) += budget.heapUsage[heap];
		(deviceLocal ? deviceLocalBudget : otherBudget) += budget.heapBudget[heap];
	}
	return true;
}

void VulkanDeviceManager::GetEnabledVulkanInstanceExtensions(std::vector<std::string>& names) const
{
	AppendSet(names, m_EnabledExtensions.instance);
}

void VulkanDeviceManager::GetEnabledVulkanDeviceExtensions(std::vector<std::string>& names) const
{
	AppendSet(names, m_EnabledExtensions.device);
}

void VulkanDeviceManager::GetEnabledVulkanLayers(std::vector<std::string>& names) const
{
	AppendSet(names, m_EnabledExtensions.layers);
}

} // namespace Vorna
