#pragma once

// The reference path of the frame benchmarks: clearing an image and presenting it with bare Vulkan
// calls (one command buffer and fence per frame slot), written once for every benchmark that sets
// our frames beside it.

#include "Vorna/Platform/Vulkan/SwapChainPolicy.h"
#include "Vorna/Platform/Vulkan/VulkanDeviceManager.h"
#include "Vorna/Platform/Vulkan/VulkanHpp.h"
#include "Vorna/RHI/Device.h"
#include "Vorna/Renderer/Renderer.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <mutex>
#include <vector>

namespace BareVulkan {

#define VK VULKAN_HPP_DEFAULT_DISPATCHER

constexpr uint32_t Slots = 3;
constexpr VkClearColorValue ClearColor{ { 0.2f, 0.4f, 0.6f, 1.0f } };

inline double MillisecondsPerFrame(std::chrono::steady_clock::time_point start, int frames)
{
	return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count() / frames;
}

// One command buffer and fence per frame slot, the image moved to the transfer layout, cleared and
// moved to `finalLayout`.
struct BareFrames
{
	VkDevice Device = VK_NULL_HANDLE;
	VkCommandPool Pool = VK_NULL_HANDLE;
	VkCommandBuffer Buffers[Slots] = {};
	VkFence Fences[Slots] = {};

	BareFrames(VkDevice device, uint32_t family) : Device(device)
	{
		VkCommandPoolCreateInfo poolInfo{ VK_STRUCTURE_TYPE_COMMAND_POOL_CREATE_INFO };
		poolInfo.flags = VK_COMMAND_POOL_CREATE_RESET_COMMAND_BUFFER_BIT;
		poolInfo.queueFamilyIndex = family;
		VK.vkCreateCommandPool(device, &poolInfo, nullptr, &Pool);
		VkCommandBufferAllocateInfo allocateInfo{ VK_STRUCTURE_TYPE_COMMAND_BUFFER_ALLOCATE_INFO };
		allocateInfo.commandPool = Pool;
		allocateInfo.commandBufferCount = Slots;
		VK.vkAllocateCommandBuffers(device, &allocateInfo, Buffers);
		VkFenceCreateInfo fenceInfo{ VK_STRUCTURE_TYPE_FENCE_CREATE_INFO };
		fenceInfo.flags = VK_FENCE_CREATE_SIGNALED_BIT;
		for (VkFence& fence : Fences)
			VK.vkCreateFence(device, &fenceInfo, nullptr, &fence);
	}
	~BareFrames()
	{
		VK.vkWaitForFences(Device, Slots, Fences, VK_TRUE, UINT64_MAX);
		for (VkFence fence : Fences)
			VK.vkDestroyFence(Device, fence, nullptr);
		VK.vkDestroyCommandPool(Device, Pool, nullptr);
	}

	VkCommandBuffer Record(uint32_t slot, VkImage image, VkImageLayout finalLayout)
	{
		VK.vkWaitForFences(Device, 1, &Fences[slot], VK_TRUE, UINT64_MAX);
		VK.vkResetFences(Device, 1, &Fences[slot]);
		VkCommandBuffer buffer = Buffers[slot];
		VK.vkResetCommandBuffer(buffer, 0);
		VkCommandBufferBeginInfo beginInfo{ VK_STRUCTURE_TYPE_COMMAND_BUFFER_BEGIN_INFO };
		beginInfo.flags = VK_COMMAND_BUFFER_USAGE_ONE_TIME_SUBMIT_BIT;
		VK.vkBeginCommandBuffer(buffer, &beginInfo);
		VkImageMemoryBarrier barrier{ VK_STRUCTURE_TYPE_IMAGE_MEMORY_BARRIER };
		barrier.srcAccessMask = VK_ACCESS_MEMORY_READ_BIT | VK_ACCESS_MEMORY_WRITE_BIT;
		barrier.dstAccessMask = VK_ACCESS_MEMORY_READ_BIT | VK_ACCESS_MEMORY_WRITE_BIT;
		barrier.oldLayout = VK_IMAGE_LAYOUT_UNDEFINED;
		barrier.newLayout = VK_IMAGE_LAYOUT_TRANSFER_DST_OPTIMAL;
		barrier.srcQueueFamilyIndex = barrier.dstQueueFamilyIndex = VK_QUEUE_FAMILY_IGNORED;
		barrier.image = image;
		barrier.subresourceRange = { VK_IMAGE_ASPECT_COLOR_BIT, 0, 1, 0, 1 };
		VK.vkCmdPipelineBarrier(buffer, VK_PIPELINE_STAGE_ALL_COMMANDS_BIT, VK_PIPELINE_STAGE_ALL_COMMANDS_BIT, 0, 0, nullptr, 0, nullptr, 1, &barrier);
		VK.vkCmdClearColorImage(buffer, image, VK_IMAGE_LAYOUT_TRANSFER_DST_OPTIMAL, &ClearColor, 1, &barrier.subresourceRange);
		barrier.oldLayout = VK_IMAGE_LAYOUT_TRANSFER_DST_OPTIMAL;
		barrier.newLayout = finalLayout;
		VK.vkCmdPipelineBarrier(buffer, VK_PIPELINE_STAGE_ALL_COMMANDS_BIT, VK_PIPELINE_STAGE_ALL_COMMANDS_BIT, 0, 0, nullptr, 0, nullptr, 1, &barrier);
		VK.vkEndCommandBuffer(buffer);
		return buffer;
	}
};

// Milliseconds per frame of a swap chain made here on `surface` (the present mode ours would take
// with vsync off), each image cleared and presented; `pollEvents` runs once per frame.
inline double ClearAndPresent(Vorna::VulkanDeviceManager& manager, VkSurfaceKHR surface, int frameCount, const std::function<void()>& pollEvents)
{
	double bare = 0.0;
	const VkDevice vkDevice = manager.m_Device;
	uint32_t modeCount = 0;
	VK.vkGetPhysicalDeviceSurfacePresentModesKHR(manager.m_PhysicalDevice, surface, &modeCount, nullptr);
	std::vector<VkPresentModeKHR> modes(modeCount);
	VK.vkGetPhysicalDeviceSurfacePresentModesKHR(manager.m_PhysicalDevice, surface, &modeCount, modes.data());
	const auto mode = VkPresentModeKHR(Vorna::SwapChainPolicy::ChoosePresentMode(false, true, std::vector<uint32_t>(modes.begin(), modes.end())));
	VkSurfaceCapabilitiesKHR capabilities{};
	VK.vkGetPhysicalDeviceSurfaceCapabilitiesKHR(manager.m_PhysicalDevice, surface, &capabilities);
	VkSwapchainCreateInfoKHR createInfo{ VK_STRUCTURE_TYPE_SWAPCHAIN_CREATE_INFO_KHR };
	createInfo.surface = surface;
	createInfo.minImageCount = Vorna::SwapChainPolicy::ChooseImageCount(mode, capabilities.minImageCount, capabilities.maxImageCount);
	createInfo.imageFormat = VK_FORMAT_B8G8R8A8_UNORM;
	createInfo.imageColorSpace = VK_COLOR_SPACE_SRGB_NONLINEAR_KHR;
	createInfo.imageExtent = capabilities.currentExtent;
	createInfo.imageArrayLayers = 1;
	createInfo.imageUsage = VK_IMAGE_USAGE_COLOR_ATTACHMENT_BIT | VK_IMAGE_USAGE_TRANSFER_DST_BIT;
	createInfo.preTransform = VK_SURFACE_TRANSFORM_IDENTITY_BIT_KHR;
	createInfo.compositeAlpha = VK_COMPOSITE_ALPHA_OPAQUE_BIT_KHR;
	createInfo.presentMode = mode;
	createInfo.clipped = VK_TRUE;
	VkSwapchainKHR swapChain = VK_NULL_HANDLE;
	VK.vkCreateSwapchainKHR(vkDevice, &createInfo, nullptr, &swapChain);
	uint32_t imageCount = 0;
	VK.vkGetSwapchainImagesKHR(vkDevice, swapChain, &imageCount, nullptr);
	std::vector<VkImage> images(imageCount);
	VK.vkGetSwapchainImagesKHR(vkDevice, swapChain, &imageCount, images.data());
	VkSemaphore acquired[Slots] = {};
	std::vector<VkSemaphore> rendered(imageCount);
	const VkSemaphoreCreateInfo semaphoreInfo{ VK_STRUCTURE_TYPE_SEMAPHORE_CREATE_INFO };
	for (VkSemaphore& semaphore : acquired)
		VK.vkCreateSemaphore(vkDevice, &semaphoreInfo, nullptr, &semaphore);
	for (VkSemaphore& semaphore : rendered)
		VK.vkCreateSemaphore(vkDevice, &semaphoreInfo, nullptr, &semaphore);
	{
		BareFrames frames(vkDevice, uint32_t(manager.m_GraphicsQueueFamily));
		const auto start = std::chrono::steady_clock::now();
		for (int frame = 0; frame < frameCount; ++frame)
		{
			pollEvents();
			const uint32_t slot = uint32_t(frame) % Slots;
			VK.vkWaitForFences(vkDevice, 1, &frames.Fences[slot], VK_TRUE, UINT64_MAX);
			uint32_t index = 0;
			VK.vkAcquireNextImageKHR(vkDevice, swapChain, UINT64_MAX, acquired[slot], VK_NULL_HANDLE, &index);
			VkCommandBuffer buffer = frames.Record(slot, images[index], VK_IMAGE_LAYOUT_PRESENT_SRC_KHR);
			const VkPipelineStageFlags stage = VK_PIPELINE_STAGE_ALL_COMMANDS_BIT;
			VkSubmitInfo submit{ VK_STRUCTURE_TYPE_SUBMIT_INFO };
			submit.waitSemaphoreCount = 1;
			submit.pWaitSemaphores = &acquired[slot];
			submit.pWaitDstStageMask = &stage;
			submit.commandBufferCount = 1;
			submit.pCommandBuffers = &buffer;
			submit.signalSemaphoreCount = 1;
			submit.pSignalSemaphores = &rendered[index];
			VK.vkQueueSubmit(manager.m_GraphicsQueue, 1, &submit, frames.Fences[slot]);
			VkPresentInfoKHR present{ VK_STRUCTURE_TYPE_PRESENT_INFO_KHR };
			present.waitSemaphoreCount = 1;
			present.pWaitSemaphores = &rendered[index];
			present.swapchainCount = 1;
			present.pSwapchains = &swapChain;
			present.pImageIndices = &index;
			VK.vkQueuePresentKHR(manager.m_PresentQueue, &present);
		}
		bare = MillisecondsPerFrame(start, frameCount);
	}
	VK.vkDeviceWaitIdle(vkDevice);
	for (VkSemaphore semaphore : acquired)
		VK.vkDestroySemaphore(vkDevice, semaphore, nullptr);
	for (VkSemaphore semaphore : rendered)
		VK.vkDestroySemaphore(vkDevice, semaphore, nullptr);
	VK.vkDestroySwapchainKHR(vkDevice, swapChain, nullptr);
	return bare;
}

// Milliseconds per frame of clearing images of our own and submitting them, a fence per slot.
inline double ClearOffscreen(Vorna::RHI::IDevice* device, uint32_t width, uint32_t height, int frameCount)
{
	const auto vkDevice = reinterpret_cast<VkDevice>(device->getNativeObject(Vorna::RHI::ObjectType::VK_Device));
	const auto queue = reinterpret_cast<VkQueue>(device->getNativeObject(Vorna::RHI::ObjectType::VK_Queue));
	std::vector<Vorna::RHI::TextureHandle> images;
	for (uint32_t index = 0; index < Slots; ++index)
	{
		Vorna::RHI::TextureDesc desc;
		desc.width = width;
		desc.height = height;
		desc.format = Vorna::RHI::Format::RGBA8_UNORM;
		desc.isRenderTarget = true;
		images.push_back(device->createTexture(desc));
	}
	double bare = 0.0;
	{
		BareFrames frames(vkDevice, 0);
		const auto start = std::chrono::steady_clock::now();
		for (int frame = 0; frame < frameCount; ++frame)
		{
			const uint32_t slot = uint32_t(frame) % Slots;
			const auto image = reinterpret_cast<VkImage>(images[slot]->getNativeObject(Vorna::RHI::ObjectType::VK_Image));
			VkCommandBuffer buffer = frames.Record(slot, image, VK_IMAGE_LAYOUT_COLOR_ATTACHMENT_OPTIMAL);
			VkSubmitInfo submit{ VK_STRUCTURE_TYPE_SUBMIT_INFO };
			submit.commandBufferCount = 1;
			submit.pCommandBuffers = &buffer;
			std::scoped_lock lock(Vorna::Renderer::GetGraphicsQueueLock());
			VK.vkQueueSubmit(queue, 1, &submit, frames.Fences[slot]);
		}
		bare = MillisecondsPerFrame(start, frameCount);
	}
	return bare;
}

#undef VK

} // namespace BareVulkan
