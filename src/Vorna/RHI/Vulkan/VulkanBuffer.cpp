#include "Vorna/Platform/Vulkan/VulkanHpp.h"
#include "Vorna/RHI/Vulkan/VulkanBackend.h"
#include "Vorna/RHI/Vulkan/VulkanUtils.h"

#include <fmt/format.h>

#include <cstring>

namespace Vorna::RHI::vulkan {

#define VK VULKAN_HPP_DEFAULT_DISPATCHER

namespace {

VkBufferUsageFlags UsageOf(const BufferDesc& desc)
{
	VkBufferUsageFlags usage = VK_BUFFER_USAGE_TRANSFER_SRC_BIT | VK_BUFFER_USAGE_TRANSFER_DST_BIT;
	if (desc.isVertexBuffer)
		usage |= VK_BUFFER_USAGE_VERTEX_BUFFER_BIT;
	if (desc.isIndexBuffer)
		usage |= VK_BUFFER_USAGE_INDEX_BUFFER_BIT;
	if (desc.isConstantBuffer)
		usage |= VK_BUFFER_USAGE_UNIFORM_BUFFER_BIT;
	if (desc.canHaveUAVs || desc.canHaveRawViews)
		usage |= VK_BUFFER_USAGE_STORAGE_BUFFER_BIT;
	return usage;
}

VkAccessFlags AccessOf(ResourceStates state)
{
	switch (state)
	{
		case ResourceStates::ConstantBuffer: return VK_ACCESS_UNIFORM_READ_BIT;
		case ResourceStates::VertexBuffer: return VK_ACCESS_VERTEX_ATTRIBUTE_READ_BIT;
		case ResourceStates::IndexBuffer: return VK_ACCESS_INDEX_READ_BIT;
		case ResourceStates::ShaderResource: return VK_ACCESS_SHADER_READ_BIT;
		case ResourceStates::UnorderedAccess: return VK_ACCESS_SHADER_READ_BIT | VK_ACCESS_SHADER_WRITE_BIT;
		case ResourceStates::CopyDest: return VK_ACCESS_TRANSFER_WRITE_BIT;
		case ResourceStates::CopySource: return VK_ACCESS_TRANSFER_READ_BIT;
		case ResourceStates::Unknown: return 0;
		default: return VK_ACCESS_MEMORY_READ_BIT | VK_ACCESS_MEMORY_WRITE_BIT;
	}
}

} // namespace

Buffer::Buffer(Device& device, const BufferDesc& desc, VkBuffer buffer, VkDeviceMemory memory, uint64_t bytes, void* mapped)
	: m_Device(device), m_Desc(desc), m_Buffer(buffer), m_Memory(memory), m_Bytes(bytes), m_Mapped(mapped)
{
	m_Device.CountBuffer(int64_t(m_Bytes), 1, m_Mapped != nullptr);
}

Buffer::~Buffer()
{
	if (m_Mapped)
		VK.vkUnmapMemory(m_Device.Handle(), m_Memory);
	VK.vkDestroyBuffer(m_Device.Handle(), m_Buffer, nullptr);
	VK.vkFreeMemory(m_Device.Handle(), m_Memory, nullptr);
	m_Device.CountBuffer(-int64_t(m_Bytes), -1, m_Mapped != nullptr);
}

BufferHandle Device::createBuffer(const BufferDesc& desc)
{
	if (desc.byteSize == 0)
	{
		Report(MessageSeverity::Error, fmt::format("Buffer '{}' has no size", desc.debugName));
		return nullptr;
	}
	VkBufferCreateInfo createInfo{ VK_STRUCTURE_TYPE_BUFFER_CREATE_INFO };
	createInfo.size = desc.byteSize;
	createInfo.usage = UsageOf(desc);
	createInfo.sharingMode = VK_SHARING_MODE_EXCLUSIVE;
	VkBuffer buffer = VK_NULL_HANDLE;
	if (const VkResult result = VK.vkCreateBuffer(Handle(), &createInfo, nullptr, &buffer); result != VK_SUCCESS)
	{
		Report(MessageSeverity::Error, fmt::format("Creating buffer '{}' of {} bytes failed: {}", desc.debugName, desc.byteSize, resultToString(result)));
		return nullptr;
	}
	VkMemoryRequirements requirements{};
	VK.vkGetBufferMemoryRequirements(Handle(), buffer, &requirements);
	// CPU-visible buffers stay mapped for their lifetime; coherent memory needs no flushes.
	const bool hostVisible = desc.cpuAccess != CpuAccessMode::None;
	const VkMemoryPropertyFlags flags = hostVisible ? VK_MEMORY_PROPERTY_HOST_VISIBLE_BIT | VK_MEMORY_PROPERTY_HOST_COHERENT_BIT : VK_MEMORY_PROPERTY_DEVICE_LOCAL_BIT;
	VkDeviceMemory memory = VK_NULL_HANDLE;
	if (!AllocateMemory(requirements, flags, memory))
	{
		VK.vkDestroyBuffer(Handle(), buffer, nullptr);
		return nullptr;
	}
	VK.vkBindBufferMemory(Handle(), buffer, memory, 0);
	void* mapped = nullptr;
	if (hostVisible && VK.vkMapMemory(Handle(), memory, 0, VK_WHOLE_SIZE, 0, &mapped) != VK_SUCCESS)
	{
		Report(MessageSeverity::Error, fmt::format("Mapping buffer '{}' failed", desc.debugName));
		VK.vkDestroyBuffer(Handle(), buffer, nullptr);
		VK.vkFreeMemory(Handle(), memory, nullptr);
		return nullptr;
	}
	return BufferHandle(new Buffer(*this, desc, buffer, memory, requirements.size, mapped));
}

void* Device::mapBuffer(IBuffer* buffer, CpuAccessMode access)
{
	auto* target = static_cast<Buffer*>(buffer);
	if (!target || access == CpuAccessMode::None || target->m_Desc.cpuAccess != access)
	{
		Report(MessageSeverity::Error, fmt::format("Buffer '{}' cannot be mapped for {}", target ? target->m_Desc.debugName : std::string("(null)"),
			access == CpuAccessMode::Read ? "reading" : "writing"));
		return nullptr;
	}
	// The GPU may still read (Write) or write (Read) the memory.
	WaitFor(target->m_LastUseSubmission);
	return target->m_Mapped;
}

void Device::unmapBuffer(IBuffer*)
{
	// The memory stays mapped and coherent: nothing to flush.
}

void CommandList::RequireBufferState(Buffer& buffer, ResourceStates state)
{
	auto [it, inserted] = m_TrackedBuffers.try_emplace(&buffer, buffer.m_State);
	if (inserted)
	{
		Keep(&buffer);
		m_UsedBuffers.push_back(&buffer);
	}
	ResourceStates& current = it->second;
	if (current == state && state != ResourceStates::UnorderedAccess && state != ResourceStates::CopyDest)
		return;
	VkBufferMemoryBarrier barrier{ VK_STRUCTURE_TYPE_BUFFER_MEMORY_BARRIER };
	barrier.srcAccessMask = current == ResourceStates::Unknown ? VkAccessFlags(VK_ACCESS_MEMORY_WRITE_BIT) : AccessOf(current);
	barrier.dstAccessMask = AccessOf(state);
	barrier.srcQueueFamilyIndex = barrier.dstQueueFamilyIndex = VK_QUEUE_FAMILY_IGNORED;
	barrier.buffer = buffer.m_Buffer;
	barrier.size = VK_WHOLE_SIZE;
	m_PendingBufferBarriers.push_back(barrier);
	current = state;
}

void CommandList::setBufferState(IBuffer* buffer, ResourceStates state)
{
	RequireBufferState(*static_cast<Buffer*>(buffer), state);
}

void CommandList::writeBuffer(IBuffer* buffer, const void* data, size_t size, uint64_t offset)
{
	EndRendering();
	auto& target = *static_cast<Buffer*>(buffer);
	if (offset > target.m_Desc.byteSize || size > target.m_Desc.byteSize - offset)
	{
		m_Device.Report(MessageSeverity::Error,
			fmt::format("Write of {} bytes at offset {} does not fit buffer '{}' of {} bytes", size, offset, target.m_Desc.debugName, target.m_Desc.byteSize));
		return;
	}
	if (size == 0)
		return;
	VkBuffer upload = VK_NULL_HANDLE;
	uint64_t uploadOffset = 0;
	uint8_t* memory = AllocateUpload(size, upload, uploadOffset);
	if (!memory)
	{
		m_Device.Report(MessageSeverity::Error, fmt::format("No upload memory for buffer '{}'", target.m_Desc.debugName));
		return;
	}
	std::memcpy(memory, data, size);

	RequireBufferState(target, ResourceStates::CopyDest);
	commitBarriers();
	const VkBufferCopy region{ uploadOffset, offset, size };
	VK.vkCmdCopyBuffer(m_Current, upload, target.m_Buffer, 1, &region);

	if (target.m_Desc.cpuAccess != CpuAccessMode::None)
		HostReadBarrier(target.m_Buffer); // the host may map the buffer once the submission has finished
}

void CommandList::HostReadBarrier(VkBuffer buffer)
{
	VkBufferMemoryBarrier hostRead{ VK_STRUCTURE_TYPE_BUFFER_MEMORY_BARRIER };
	hostRead.srcAccessMask = VK_ACCESS_TRANSFER_WRITE_BIT;
	hostRead.dstAccessMask = VK_ACCESS_HOST_READ_BIT;
	hostRead.srcQueueFamilyIndex = hostRead.dstQueueFamilyIndex = VK_QUEUE_FAMILY_IGNORED;
	hostRead.buffer = buffer;
	hostRead.size = VK_WHOLE_SIZE;
	VK.vkCmdPipelineBarrier(m_Current, VK_PIPELINE_STAGE_TRANSFER_BIT, VK_PIPELINE_STAGE_HOST_BIT, 0, 0, nullptr, 1, &hostRead, 0, nullptr);
}

#undef VK

} // namespace Vorna::RHI::vulkan
