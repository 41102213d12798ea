#pragma once

// The bare Vulkan reference of the one-shot GPU benchmarks: one resettable command buffer and its
// fence, submitted and waited for, and memory picked by property flags. Written once for every
// benchmark that sets our renderer's work beside the same work in plain Vulkan calls.

#include "Vorna/Platform/Vulkan/VulkanHpp.h"
#include "Vorna/Renderer/Renderer.h"

#include <cstdint>
#include <mutex>

namespace BareVulkan {

// Device memory of the first type that fits the requirements and has every one of `flags`;
// VK_NULL_HANDLE when none does.
inline VkDeviceMemory AllocateMemory(VkPhysicalDevice physicalDevice, VkDevice device, const VkMemoryRequirements& requirements,
	VkMemoryPropertyFlags flags)
{
	VkPhysicalDeviceMemoryProperties memory{};
	VULKAN_HPP_DEFAULT_DISPATCHER.vkGetPhysicalDeviceMemoryProperties(physicalDevice, &memory);
	for (uint32_t type = 0; type < memory.memoryTypeCount; ++type)
	{
		if ((requirements.memoryTypeBits & (1u << type)) && (memory.memoryTypes[type].propertyFlags & flags) == flags)
		{
			VkMemoryAllocateInfo info{ VK_STRUCTURE_TYPE_MEMORY_ALLOCATE_INFO };
			info.allocationSize = requirements.size;
			info.memoryTypeIndex = type;
			VkDeviceMemory allocated = VK_NULL_HANDLE;
			VULKAN_HPP_DEFAULT_DISPATCHER.vkAllocateMemory(device, &info, nullptr, &allocated);
			return allocated;
		}
	}
	return VK_NULL_HANDLE;
}

// One command buffer recorded between Begin and SubmitAndWait, submitted on the graphics queue
// under the renderer's queue lock and waited for on its fence.
struct OneShotCommands
{
	VkDevice Device = VK_NULL_HANDLE;
	VkQueue Queue = VK_NULL_HANDLE;
	VkCommandPool Pool = VK_NULL_HANDLE;
	VkCommandBuffer Commands = VK_NULL_HANDLE;
	VkFence Fence = VK_NULL_HANDLE;

	OneShotCommands(VkDevice device, VkQueue queue) : Device(device), Queue(queue)
	{
		VkCommandPoolCreateInfo poolInfo{ VK_STRUCTURE_TYPE_COMMAND_POOL_CREATE_INFO };
		poolInfo.flags = VK_COMMAND_POOL_CREATE_RESET_COMMAND_BUFFER_BIT;
		VULKAN_HPP_DEFAULT_DISPATCHER.vkCreateCommandPool(device, &poolInfo, nullptr, &Pool);
		VkCommandBufferAllocateInfo allocateInfo{ VK_STRUCTURE_TYPE_COMMAND_BUFFER_ALLOCATE_INFO };
		allocateInfo.commandPool = Pool;
		allocateInfo.commandBufferCount = 1;
		VULKAN_HPP_DEFAULT_DISPATCHER.vkAllocateCommandBuffers(device, &allocateInfo, &Commands);
		VkFenceCreateInfo fenceInfo{ VK_STRUCTURE_TYPE_FENCE_CREATE_INFO };
		VULKAN_HPP_DEFAULT_DISPATCHER.vkCreateFence(device, &fenceInfo, nullptr, &Fence);
	}
	~OneShotCommands()
	{
		VULKAN_HPP_DEFAULT_DISPATCHER.vkDestroyFence(Device, Fence, nullptr);
		VULKAN_HPP_DEFAULT_DISPATCHER.vkDestroyCommandPool(Device, Pool, nullptr);
	}
	OneShotCommands(const OneShotCommands&) = delete;
	OneShotCommands& operator=(const OneShotCommands&) = delete;

	void Begin()
	{
		VkCommandBufferBeginInfo begin{ VK_STRUCTURE_TYPE_COMMAND_BUFFER_BEGIN_INFO };
		begin.flags = VK_COMMAND_BUFFER_USAGE_ONE_TIME_SUBMIT_BIT;
		VULKAN_HPP_DEFAULT_DISPATCHER.vkBeginCommandBuffer(Commands, &begin);
	}

	void SubmitAndWait()
	{
		VULKAN_HPP_DEFAULT_DISPATCHER.vkEndCommandBuffer(Commands);
		VkSubmitInfo submit{ VK_STRUCTURE_TYPE_SUBMIT_INFO };
		submit.commandBufferCount = 1;
		submit.pCommandBuffers = &Commands;
		{
			std::scoped_lock lock(Vorna::Renderer::GetGraphicsQueueLock());
			VULKAN_HPP_DEFAULT_DISPATCHER.vkQueueSubmit(Queue, 1, &submit, Fence);
		}
		VULKAN_HPP_DEFAULT_DISPATCHER.vkWaitForFences(Device, 1, &Fence, VK_TRUE, UINT64_MAX);
		VULKAN_HPP_DEFAULT_DISPATCHER.vkResetFences(Device, 1, &Fence);
	}
};

} // namespace BareVulkan
