#include "Vorna/Platform/Vulkan/SurfaceSwapChain.h"

#include "Vorna/Core/Assert.h"
#include "Vorna/Core/Log.h"
#include "Vorna/Platform/Vulkan/SwapChainPolicy.h"
#include "Vorna/Platform/Vulkan/VulkanDeviceManager.h"
#include "Vorna/Platform/Vulkan/VulkanHpp.h"
#include "Vorna/RHI/Vulkan/VulkanUtils.h"
#include "Vorna/Renderer/Renderer.h"

#include <algorithm>

namespace Vorna {

namespace {

#define VK VULKAN_HPP_DEFAULT_DISPATCHER

std::vector<VkFormat> ViewFormats(VkFormat format)
{
	switch (format)
	{
		case VK_FORMAT_R8G8B8A8_UNORM: return { VK_FORMAT_R8G8B8A8_UNORM, VK_FORMAT_R8G8B8A8_SRGB };
		case VK_FORMAT_R8G8B8A8_SRGB: return { VK_FORMAT_R8G8B8A8_SRGB, VK_FORMAT_R8G8B8A8_UNORM };
		case VK_FORMAT_B8G8R8A8_UNORM: return { VK_FORMAT_B8G8R8A8_UNORM, VK_FORMAT_B8G8R8A8_SRGB };
		case VK_FORMAT_B8G8R8A8_SRGB: return { VK_FORMAT_B8G8R8A8_SRGB, VK_FORMAT_B8G8R8A8_UNORM };
		default: return { format };
	}
}

} // namespace

SurfaceSwapChain::SurfaceSwapChain(VulkanDeviceManager& deviceManager, VkSurfaceKHR surface)
	: m_DeviceManager(&deviceManager), m_Surface(surface)
{
}

SurfaceSwapChain::~SurfaceSwapChain() = default;

bool SurfaceSwapChain::Create(uint32_t width, uint32_t height, VkSwapchainKHR oldSwapChain, bool respectVSync)
{
	m_RespectVSync = respectVSync;
	m_Width = width;
	m_Height = height;
	if (!oldSwapChain)
		Destroy(false, false);

	const DeviceCreationParameters& parameters = m_DeviceManager->GetDeviceParams();
	m_SurfaceFormat = { RHI::vulkan::convertFormat(parameters.swapChainFormat), VK_COLOR_SPACE_SRGB_NONLINEAR_KHR };

	const VkPhysicalDevice physicalDevice = m_DeviceManager->m_PhysicalDevice;
	VkSurfaceCapabilitiesKHR capabilities{};
	VK.vkGetPhysicalDeviceSurfaceCapabilitiesKHR(physicalDevice, m_Surface, &capabilities);
	const auto [extentWidth, extentHeight] = SwapChainPolicy::ChooseExtent(width, height, capabilities.currentExtent.width, capabilities.currentExtent.height,
		capabilities.minImageExtent.width, capabilities.minImageExtent.height, capabilities.maxImageExtent.width, capabilities.maxImageExtent.height);
	m_Width = extentWidth;
	m_Height = extentHeight;
	// A minimised window reports a zero extent: no swap chain until it has a size again.
	if (m_Width == 0 || m_Height == 0)
		return false;

	std::vector<uint32_t> families = { uint32_t(m_DeviceManager->m_GraphicsQueueFamily) };
	if (m_DeviceManager->m_PresentQueueFamily != m_DeviceManager->m_GraphicsQueueFamily)
		families.push_back(uint32_t(m_DeviceManager->m_PresentQueueFamily));

	uint32_t modeCount = 0;
	VK.vkGetPhysicalDeviceSurfacePresentModesKHR(physicalDevice, m_Surface, &modeCount, nullptr);
	std::vector<VkPresentModeKHR> modes(modeCount);
	VK.vkGetPhysicalDeviceSurfacePresentModesKHR(physicalDevice, m_Surface, &modeCount, modes.data());
	const std::vector<uint32_t> offered(modes.begin(), modes.end());
	const auto presentMode = VkPresentModeKHR(SwapChainPolicy::ChoosePresentMode(parameters.vsyncEnabled, respectVSync, offered));
	const uint32_t imageCount = SwapChainPolicy::ChooseImageCount(presentMode, capabilities.minImageCount, capabilities.maxImageCount);

	const std::vector<VkFormat> viewFormats = ViewFormats(m_SurfaceFormat.format);
	VkImageFormatListCreateInfo formatList{ VK_STRUCTURE_TYPE_IMAGE_FORMAT_LIST_CREATE_INFO };
	formatList.viewFormatCount = uint32_t(viewFormats.size());
	formatList.pViewFormats = viewFormats.data();

	VkSwapchainCreateInfoKHR createInfo{ VK_STRUCTURE_TYPE_SWAPCHAIN_CREATE_INFO_KHR };
	if (m_DeviceManager->m_SwapChainMutableFormatSupported)
	{
		createInfo.flags = VK_SWAPCHAIN_CREATE_MUTABLE_FORMAT_BIT_KHR;
		createInfo.pNext = &formatList;
	}
	createInfo.surface = m_Surface;
	createInfo.minImageCount = imageCount;
	createInfo.imageFormat = m_SurfaceFormat.format;
	createInfo.imageColorSpace = m_SurfaceFormat.colorSpace;
	createInfo.imageExtent = { m_Width, m_Height };
	createInfo.imageArrayLayers = 1;
	createInfo.imageUsage = VK_IMAGE_USAGE_COLOR_ATTACHMENT_BIT | VK_IMAGE_USAGE_TRANSFER_DST_BIT | VK_IMAGE_USAGE_SAMPLED_BIT;
	createInfo.imageSharingMode = families.size() > 1 ? VK_SHARING_MODE_CONCURRENT : VK_SHARING_MODE_EXCLUSIVE;
	createInfo.queueFamilyIndexCount = families.size() > 1 ? uint32_t(families.size()) : 0;
	createInfo.pQueueFamilyIndices = families.size() > 1 ? families.data() : nullptr;
	createInfo.preTransform = VK_SURFACE_TRANSFORM_IDENTITY_BIT_KHR;
	createInfo.compositeAlpha = VK_COMPOSITE_ALPHA_OPAQUE_BIT_KHR;
	createInfo.presentMode = presentMode;
	createInfo.clipped = VK_TRUE;
	createInfo.oldSwapchain = oldSwapChain;

	const VkDevice device = m_DeviceManager->m_Device;
	if (const VkResult result = VK.vkCreateSwapchainKHR(device, &createInfo, nullptr, &m_SwapChain); result != VK_SUCCESS)
	{
		m_SwapChain = VK_NULL_HANDLE;
		VN_CORE_ERROR("Failed to create a Vulkan swap chain, error code = {}", RHI::vulkan::resultToString(result));
		return false;
	}

	uint32_t count = 0;
	VK.vkGetSwapchainImagesKHR(device, m_SwapChain, &count, nullptr);
	std::vector<VkImage> images(count);
	VK.vkGetSwapchainImagesKHR(device, m_SwapChain, &count, images.data());
	RHI::IDevice* rhi = m_DeviceManager->GetDevice();
	for (VkImage image : images)
	{
		RHI::TextureDesc desc;
		desc.width = m_Width;
		desc.height = m_Height;
		desc.format = parameters.swapChainFormat;
		desc.debugName = "Swap chain image";
		desc.isRenderTarget = true;
		desc.initialState = RHI::ResourceStates::Present;
		desc.keepInitialState = true;
		m_Images.push_back({ image, rhi->createHandleForNativeTexture(RHI::ObjectType::VK_Image, reinterpret_cast<uint64_t>(image), desc) });
	}

	m_CurrentBackBufferIndex = 0;
	m_NextFrameSlot = 0;
	m_FrameSlotCount = SwapChainPolicy::FrameSlotCount(parameters.maxFramesInFlight, uint32_t(m_Images.size()));
	const VkSemaphoreCreateInfo semaphoreInfo{ VK_STRUCTURE_TYPE_SEMAPHORE_CREATE_INFO };
	m_AcquireSemaphores.assign(m_FrameSlotCount, VK_NULL_HANDLE);
	for (VkSemaphore& semaphore : m_AcquireSemaphores)
		VK.vkCreateSemaphore(device, &semaphoreInfo, nullptr, &semaphore);
	m_FrameQueries.assign(m_FrameSlotCount, nullptr);
	m_FrameQueryPending.assign(m_FrameSlotCount, false);
	m_PresentSemaphores.assign(m_Images.size(), VK_NULL_HANDLE);
	for (VkSemaphore& semaphore : m_PresentSemaphores)
		VK.vkCreateSemaphore(device, &semaphoreInfo, nullptr, &semaphore);
	BackBufferResized();
	return true;
}

void SurfaceSwapChain::Destroy(bool destroySurface, bool skipWaitIdle)
{
	const VkDevice device = m_DeviceManager ? m_DeviceManager->m_Device : VK_NULL_HANDLE;
	if (!skipWaitIdle && device)
	{
		std::scoped_lock lock(Renderer::GetGraphicsQueueLock());
		VK.vkDeviceWaitIdle(device);
	}
	if (m_SwapChain)
	{
		VK.vkDestroySwapchainKHR(device, m_SwapChain, nullptr);
		m_SwapChain = VK_NULL_HANDLE;
	}
	if (destroySurface && m_Surface)
	{
		VK.vkDestroySurfaceKHR(m_DeviceManager->m_Instance, m_Surface, nullptr);
		m_Surface = VK_NULL_HANDLE;
	}
	m_Images.clear();
	for (VkSemaphore semaphore : m_PresentSemaphores)
		if (semaphore)
			VK.vkDestroySemaphore(device, semaphore, nullptr);
	m_PresentSemaphores.clear();
	for (VkSemaphore semaphore : m_AcquireSemaphores)
		if (semaphore)
			VK.vkDestroySemaphore(device, semaphore, nullptr);
	m_AcquireSemaphores.clear();
	m_FrameQueries.clear();
	m_FrameQueryPending.clear();
	m_CurrentAcquireSemaphore = VK_NULL_HANDLE;
	m_Acquired = false;
}

void SurfaceSwapChain::BackBufferResizing()
{
	m_Framebuffers.clear();
}

void SurfaceSwapChain::BackBufferResized()
{
	RHI::IDevice* rhi = m_DeviceManager->GetDevice();
	m_Framebuffers.resize(m_Images.size());
	for (size_t index = 0; index < m_Images.size(); ++index)
	{
		RHI::FramebufferDesc desc;
		desc.addColorAttachment(m_Images[index].Texture);
		m_Framebuffers[index] = rhi->createFramebuffer(desc);
	}
}

void SurfaceSwapChain::Resize()
{
	for (size_t slot = 0; slot < m_FrameQueryPending.size(); ++slot)
	{
		if (m_FrameQueryPending[slot])
		{
			WaitForFrameSlot(uint32_t(slot));
			m_FrameQueryPending[slot] = false;
		}
	}
	{
		std::scoped_lock lock(Renderer::GetGraphicsQueueLock());
		if (m_DeviceManager->m_PresentQueue)
			VK.vkQueueWaitIdle(m_DeviceManager->m_PresentQueue);
	}
	const VkSwapchainKHR old = m_SwapChain;
	m_SwapChain = VK_NULL_HANDLE;
	Destroy(false, true);
	Create(m_Width, m_Height, old, m_RespectVSync);
	if (old)
		VK.vkDestroySwapchainKHR(m_DeviceManager->m_Device, old, nullptr);
}

void SurfaceSwapChain::OnResize(uint32_t width, uint32_t height)
{
	if (width == m_Width && height == m_Height && HasSwapChain())
		return;
	m_Width = width;
	m_Height = height;
	BackBufferResizing();
	Resize();
}

void SurfaceSwapChain::Recreate()
{
	if (m_Width == 0 || m_Height == 0)
		return;
	BackBufferResizing();
	Resize();
}

bool SurfaceSwapChain::BeginFrame()
{
	m_Acquired = false;
	m_CurrentAcquireSemaphore = VK_NULL_HANDLE;
	if (m_RecreateRequested.exchange(false, std::memory_order_acq_rel) && m_Width != 0 && m_Height != 0)
	{
		BackBufferResizing();
		Resize();
	}
	if (!HasSwapChain() || m_AcquireSemaphores.empty())
		return false;

	m_CurrentFrameSlot = m_NextFrameSlot;
	if (m_FrameQueryPending[m_CurrentFrameSlot])
	{
		WaitForFrameSlot(m_CurrentFrameSlot);
		m_FrameQueryPending[m_CurrentFrameSlot] = false;
	}

	VkResult result = VK_ERROR_OUT_OF_DATE_KHR;
	for (int attempt = 0; attempt < 3; ++attempt)
	{
		if (!HasSwapChain() || m_AcquireSemaphores.empty())
			break;
		const VkSemaphore semaphore = m_AcquireSemaphores[std::min<size_t>(m_CurrentFrameSlot, m_AcquireSemaphores.size() - 1)];
		result = AcquireNextImage(semaphore, m_CurrentBackBufferIndex);
		if (result != VK_ERROR_OUT_OF_DATE_KHR)
		{
			if (result == VK_SUCCESS || result == VK_SUBOPTIMAL_KHR)
				m_CurrentAcquireSemaphore = semaphore;
			break;
		}
		BackBufferResizing();
		uint32_t width = 0, height = 0;
		if (ReadCurrentExtent(width, height))
		{
			m_Width = width;
			m_Height = height;
		}
		Resize();
	}
	if (!m_AcquireSemaphores.empty())
		m_NextFrameSlot = (m_NextFrameSlot + 1) % uint32_t(m_AcquireSemaphores.size());
	m_Acquired = (result == VK_SUCCESS || result == VK_SUBOPTIMAL_KHR) && HasSwapChain();
	return m_Acquired;
}

void SurfaceSwapChain::Present()
{
	if (!m_Acquired)
		return;
	m_Acquired = false;
	const VkSemaphore presentSemaphore = m_PresentSemaphores.empty() ? VK_NULL_HANDLE : m_PresentSemaphores[m_CurrentBackBufferIndex];
	const VkResult result = QueuePresent(presentSemaphore, m_CurrentBackBufferIndex);
	if (result == VK_SUBOPTIMAL_KHR || result == VK_ERROR_OUT_OF_DATE_KHR)
		m_RecreateRequested.store(true, std::memory_order_release);
	else
		VN_CORE_VERIFY(result == VK_SUCCESS);
	if (m_CurrentFrameSlot < m_FrameQueries.size())
	{
		FenceFrameSlot(m_CurrentFrameSlot);
		m_FrameQueryPending[m_CurrentFrameSlot] = true;
	}
}

VkResult SurfaceSwapChain::AcquireNextImage(VkSemaphore semaphore, uint32_t& imageIndex)
{
	return VK.vkAcquireNextImageKHR(m_DeviceManager->m_Device, m_SwapChain, UINT64_MAX, semaphore, VK_NULL_HANDLE, &imageIndex);
}

VkResult SurfaceSwapChain::QueuePresent(VkSemaphore waitSemaphore, uint32_t imageIndex)
{
	RHI::IDevice* rhi = m_DeviceManager->GetDevice();
	std::scoped_lock lock(Renderer::GetGraphicsQueueLock());
	// The signal goes in after all graphics work submitted so far.
	rhi->queueSignalSemaphore(RHI::CommandQueue::Graphics, waitSemaphore, 0);
	rhi->executeCommandLists(nullptr, 0);
	VkPresentInfoKHR presentInfo{ VK_STRUCTURE_TYPE_PRESENT_INFO_KHR };
	presentInfo.waitSemaphoreCount = 1;
	presentInfo.pWaitSemaphores = &waitSemaphore;
	presentInfo.swapchainCount = 1;
	presentInfo.pSwapchains = &m_SwapChain;
	presentInfo.pImageIndices = &imageIndex;
	return VK.vkQueuePresentKHR(m_DeviceManager->m_PresentQueue, &presentInfo);
}

bool SurfaceSwapChain::ReadCurrentExtent(uint32_t& width, uint32_t& height)
{
	VkSurfaceCapabilitiesKHR capabilities{};
	VK.vkGetPhysicalDeviceSurfaceCapabilitiesKHR(m_DeviceManager->m_PhysicalDevice, m_Surface, &capabilities);
	if (capabilities.currentExtent.width == 0xFFFFFFFFu)
		return false;
	width = capabilities.currentExtent.width;
	height = capabilities.currentExtent.height;
	return true;
}

void SurfaceSwapChain::WaitForFrameSlot(uint32_t slot)
{
	m_DeviceManager->GetDevice()->waitEventQuery(m_FrameQueries[slot]);
}

void SurfaceSwapChain::FenceFrameSlot(uint32_t slot)
{
	RHI::IDevice* rhi = m_DeviceManager->GetDevice();
	if (!m_FrameQueries[slot])
		m_FrameQueries[slot] = rhi->createEventQuery();
	rhi->resetEventQuery(m_FrameQueries[slot]);
	std::scoped_lock lock(Renderer::GetGraphicsQueueLock());
	rhi->setEventQuery(m_FrameQueries[slot], RHI::CommandQueue::Graphics);
}

RHI::ITexture* SurfaceSwapChain::GetBackBuffer(uint32_t index) const
{
	return index < m_Images.size() ? m_Images[index].Texture.Get() : nullptr;
}

RHI::ITexture* SurfaceSwapChain::GetCurrentBackBuffer() const
{
	return m_Acquired ? GetBackBuffer(m_CurrentBackBufferIndex) : nullptr;
}

RHI::IFramebuffer* SurfaceSwapChain::GetFramebuffer(uint32_t index) const
{
	return index < m_Framebuffers.size() ? m_Framebuffers[index].Get() : nullptr;
}

RHI::IFramebuffer* SurfaceSwapChain::GetCurrentFramebuffer() const
{
	return m_Acquired ? GetFramebuffer(m_CurrentBackBufferIndex) : nullptr;
}

#undef VK

} // namespace Vorna
