#include "Vorna/RHI/Vulkan/VulkanDevice.h"

#include "Vorna/Platform/Vulkan/VulkanHpp.h"
#include "Vorna/RHI/Vulkan/VulkanBackend.h"
#include "Vorna/RHI/Vulkan/VulkanUtils.h"

#include <fmt/format.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <deque>
#include <mutex>
#include <unordered_map>
#include <vector>

namespace Vorna::RHI::vulkan {

#define VK VULKAN_HPP_DEFAULT_DISPATCHER

uint32_t BytesPerTexel(Format format)
{
	switch (format)
	{
		case Format::RGBA8_UNORM:
		case Format::SRGBA8_UNORM:
		case Format::BGRA8_UNORM:
		case Format::SBGRA8_UNORM:
		case Format::R32_UINT:
		case Format::R32_FLOAT:
		case Format::RG16_FLOAT:
		case Format::R11G11B10_FLOAT:
		case Format::D32:
		case Format::D24S8: // the depth aspect alone: 24 bits in 32
		case Format::D32S8: return 4;
		case Format::R8_UNORM:
		case Format::R8_UINT: return 1;
		case Format::R16_UINT:
		case Format::RG8_UNORM: return 2;
		case Format::RG32_FLOAT:
		case Format::RGBA16_FLOAT: return 8;
		case Format::RGBA32_FLOAT: return 16;
		default: return 0;
	}
}

bool IsDepthFormat(Format format)
{
	return format == Format::D32 || format == Format::D24S8 || format == Format::D32S8;
}

VkImageAspectFlags CopyAspectOf(Format format)
{
	return IsDepthFormat(format) ? VK_IMAGE_ASPECT_DEPTH_BIT : VK_IMAGE_ASPECT_COLOR_BIT;
}

VkImageLayout LayoutOf(ResourceStates state)
{
	switch (state)
	{
		case ResourceStates::ShaderResource: return VK_IMAGE_LAYOUT_SHADER_READ_ONLY_OPTIMAL;
		case ResourceStates::RenderTarget: return VK_IMAGE_LAYOUT_COLOR_ATTACHMENT_OPTIMAL;
		case ResourceStates::DepthWrite: return VK_IMAGE_LAYOUT_DEPTH_STENCIL_ATTACHMENT_OPTIMAL;
		case ResourceStates::DepthRead: return VK_IMAGE_LAYOUT_DEPTH_STENCIL_READ_ONLY_OPTIMAL;
		case ResourceStates::CopyDest: return VK_IMAGE_LAYOUT_TRANSFER_DST_OPTIMAL;
		case ResourceStates::CopySource: return VK_IMAGE_LAYOUT_TRANSFER_SRC_OPTIMAL;
		case ResourceStates::Present: return VK_IMAGE_LAYOUT_PRESENT_SRC_KHR;
		case ResourceStates::Unknown: return VK_IMAGE_LAYOUT_UNDEFINED;
		default: return VK_IMAGE_LAYOUT_GENERAL;
	}
}

// --- Objects --------------------------------------------------------------------------------------

Texture::Texture(Device& device, const TextureDesc& desc, VkImage image, VkDeviceMemory memory, uint64_t bytes)
	: m_Device(device), m_Desc(desc), m_Image(image), m_Memory(memory), m_Bytes(bytes)
{
	// Images start undefined; the first list that uses one moves it from there (and a kept texture
	// is in its initial state after that list).
	m_States.assign(SubresourceCount(), ResourceStates::Unknown);
	if (m_Memory)
		m_Device.CountTexture(int64_t(m_Bytes), 1);
}

Texture::~Texture()
{
	DestroyViews();
	if (!m_Memory)
		return;
	VK.vkDestroyImage(m_Device.Handle(), m_Image, nullptr);
	VK.vkFreeMemory(m_Device.Handle(), m_Memory, nullptr);
	m_Device.CountTexture(-int64_t(m_Bytes), -1);
}

StagingTexture::StagingTexture(Device& device, const TextureDesc& desc, VkBuffer buffer, VkDeviceMemory memory, uint64_t bytes, uint32_t rowPitch)
	: m_Device(device), m_Desc(desc), m_Buffer(buffer), m_Memory(memory), m_Bytes(bytes), m_RowPitch(rowPitch)
{
	m_Device.CountBuffer(int64_t(bytes), 1);
}

StagingTexture::~StagingTexture()
{
	VK.vkDestroyBuffer(m_Device.Handle(), m_Buffer, nullptr);
	VK.vkFreeMemory(m_Device.Handle(), m_Memory, nullptr);
	m_Device.CountBuffer(-int64_t(m_Bytes), -1);
}

TimerQuery::~TimerQuery()
{
	VK.vkDestroyQueryPool(m_Device.Handle(), m_Pool, nullptr);
}

// --- Device ---------------------------------------------------------------------------------------

Device::Device(const DeviceDesc& desc)
	: m_Desc(desc)
{
	m_Descriptors.Init(desc.device);
	VK.vkGetPhysicalDeviceMemoryProperties(desc.physicalDevice, &m_MemoryProperties);
	VkPhysicalDeviceProperties properties{};
	VK.vkGetPhysicalDeviceProperties(desc.physicalDevice, &properties);
	m_TimestampPeriod = properties.limits.timestampPeriod;
	m_Limits = properties.limits;
	// The device manager enables each of these wherever the physical device reports it.
	VkPhysicalDeviceVulkan12Features features12{ VK_STRUCTURE_TYPE_PHYSICAL_DEVICE_VULKAN_1_2_FEATURES };
	VkPhysicalDeviceFeatures2 features{ VK_STRUCTURE_TYPE_PHYSICAL_DEVICE_FEATURES_2 };
	features.pNext = &features12;
	VK.vkGetPhysicalDeviceFeatures2(desc.physicalDevice, &features);
	m_SamplerAnisotropy = features.features.samplerAnisotropy == VK_TRUE;
	m_SamplerMinMax = features12.samplerFilterMinmax == VK_TRUE;
	m_SamplerMirrorClampToEdge = features12.samplerMirrorClampToEdge == VK_TRUE;
	m_MultiViewport = features.features.multiViewport == VK_TRUE;
	m_MaxLineWidth = features.features.wideLines == VK_TRUE ? std::max(1.0f, properties.limits.lineWidthRange[1]) : 1.0f;

	VkSemaphoreTypeCreateInfo type{ VK_STRUCTURE_TYPE_SEMAPHORE_TYPE_CREATE_INFO };
	type.semaphoreType = VK_SEMAPHORE_TYPE_TIMELINE;
	type.initialValue = 0;
	VkSemaphoreCreateInfo createInfo{ VK_STRUCTURE_TYPE_SEMAPHORE_CREATE_INFO };
	createInfo.pNext = &type;
	VK.vkCreateSemaphore(desc.device, &createInfo, nullptr, &m_Timeline);
}

Device::~Device()
{
	if (m_LastSubmittedID > 0)
		WaitFor(m_LastSubmittedID);
	runGarbageCollection();
	VK.vkDestroySemaphore(m_Desc.device, m_Timeline, nullptr);
}

uint64_t Device::CompletedID() const
{
	uint64_t value = 0;
	VK.vkGetSemaphoreCounterValue(m_Desc.device, m_Timeline, &value);
	return value;
}

void Device::WaitFor(uint64_t submissionID) const
{
	if (submissionID == 0)
		return;
	VkSemaphoreWaitInfo waitInfo{ VK_STRUCTURE_TYPE_SEMAPHORE_WAIT_INFO };
	waitInfo.semaphoreCount = 1;
	waitInfo.pSemaphores = &m_Timeline;
	waitInfo.pValues = &submissionID;
	VK.vkWaitSemaphores(m_Desc.device, &waitInfo, UINT64_MAX);
}

bool Device::AllocateMemory(const VkMemoryRequirements& requirements, VkMemoryPropertyFlags flags, VkDeviceMemory& memory) const
{
	for (uint32_t type = 0; type < m_MemoryProperties.memoryTypeCount; ++type)
	{
		if ((requirements.memoryTypeBits & (1u << type)) && (m_MemoryProperties.memoryTypes[type].propertyFlags & flags) == flags)
		{
			VkMemoryAllocateInfo allocateInfo{ VK_STRUCTURE_TYPE_MEMORY_ALLOCATE_INFO };
			allocateInfo.allocationSize = requirements.size;
			allocateInfo.memoryTypeIndex = type;
			const VkResult result = VK.vkAllocateMemory(m_Desc.device, &allocateInfo, nullptr, &memory);
			if (result != VK_SUCCESS)
				Report(MessageSeverity::Error, fmt::format("vkAllocateMemory of {} bytes failed: {}", requirements.size, resultToString(result)));
			return result == VK_SUCCESS;
		}
	}
	Report(MessageSeverity::Error, "No Vulkan memory type fits the request");
	return false;
}

void Device::runGarbageCollection()
{
	const uint64_t completed = CompletedID();
	std::vector<InFlight> finished;
	{
		std::scoped_lock lock(m_InFlightMutex);
		while (!m_InFlight.empty() && m_InFlight.front().SubmissionID <= completed)
		{
			finished.push_back(std::move(m_InFlight.front()));
			m_InFlight.pop_front();
		}
	}
	for (InFlight& entry : finished)
	{
		for (UploadChunk& chunk : entry.Chunks)
			DestroyUploadChunk(chunk);
	}
}

void Device::Retire(InFlight&& inFlight)
{
	std::scoped_lock lock(m_InFlightMutex);
	m_InFlight.push_back(std::move(inFlight));
}

TextureHandle Device::createHandleForNativeTexture(ObjectType type, uint64_t nativeObject, const TextureDesc& desc)
{
	if (type != ObjectType::VK_Image || nativeObject == 0)
		return nullptr;
	return TextureHandle(new Texture(*this, desc, reinterpret_cast<VkImage>(nativeObject), VK_NULL_HANDLE, 0));
}

StagingTextureHandle Device::createStagingTexture(const TextureDesc& desc, CpuAccessMode)
{
	const uint32_t rowPitch = desc.width * BytesPerTexel(desc.format);
	const uint64_t bytes = uint64_t(rowPitch) * desc.height;
	if (bytes == 0)
	{
		Report(MessageSeverity::Error, fmt::format("Staging texture '{}' has no size or no supported format", desc.debugName));
		return nullptr;
	}
	VkBufferCreateInfo createInfo{ VK_STRUCTURE_TYPE_BUFFER_CREATE_INFO };
	createInfo.size = bytes;
	createInfo.usage = VK_BUFFER_USAGE_TRANSFER_DST_BIT | VK_BUFFER_USAGE_TRANSFER_SRC_BIT;
	VkBuffer buffer = VK_NULL_HANDLE;
	if (VK.vkCreateBuffer(m_Desc.device, &createInfo, nullptr, &buffer) != VK_SUCCESS)
		return nullptr;
	VkMemoryRequirements requirements{};
	VK.vkGetBufferMemoryRequirements(m_Desc.device, buffer, &requirements);
	VkDeviceMemory memory = VK_NULL_HANDLE;
	if (!AllocateMemory(requirements, VK_MEMORY_PROPERTY_HOST_VISIBLE_BIT | VK_MEMORY_PROPERTY_HOST_COHERENT_BIT, memory))
	{
		VK.vkDestroyBuffer(m_Desc.device, buffer, nullptr);
		return nullptr;
	}
	VK.vkBindBufferMemory(m_Desc.device, buffer, memory, 0);
	return StagingTextureHandle(new StagingTexture(*this, desc, buffer, memory, bytes, rowPitch));
}

void* Device::mapStagingTexture(IStagingTexture* texture, const TextureSlice& slice, CpuAccessMode, size_t* rowPitch)
{
	auto* staging = static_cast<StagingTexture*>(texture);
	// The copy into it may still run.
	WaitFor(staging->m_LastUseSubmission);
	void* data = nullptr;
	if (VK.vkMapMemory(m_Desc.device, staging->m_Memory, 0, VK_WHOLE_SIZE, 0, &data) != VK_SUCCESS)
		return nullptr;
	if (rowPitch)
		*rowPitch = staging->m_RowPitch;
	const uint64_t offset = uint64_t(slice.y) * staging->m_RowPitch + uint64_t(slice.x) * BytesPerTexel(staging->m_Desc.format);
	return static_cast<uint8_t*>(data) + offset;
}

void Device::unmapStagingTexture(IStagingTexture* texture)
{
	VK.vkUnmapMemory(m_Desc.device, static_cast<StagingTexture*>(texture)->m_Memory);
}

bool Device::CreateUploadChunk(uint64_t size, UploadChunk& chunk)
{
	VkBufferCreateInfo createInfo{ VK_STRUCTURE_TYPE_BUFFER_CREATE_INFO };
	createInfo.size = size;
	createInfo.usage = VK_BUFFER_USAGE_TRANSFER_SRC_BIT;
	if (VK.vkCreateBuffer(m_Desc.device, &createInfo, nullptr, &chunk.Buffer) != VK_SUCCESS)
		return false;
	VkMemoryRequirements requirements{};
	VK.vkGetBufferMemoryRequirements(m_Desc.device, chunk.Buffer, &requirements);
	if (!AllocateMemory(requirements, VK_MEMORY_PROPERTY_HOST_VISIBLE_BIT | VK_MEMORY_PROPERTY_HOST_COHERENT_BIT, chunk.Memory))
	{
		VK.vkDestroyBuffer(m_Desc.device, chunk.Buffer, nullptr);
		chunk.Buffer = VK_NULL_HANDLE;
		return false;
	}
	VK.vkBindBufferMemory(m_Desc.device, chunk.Buffer, chunk.Memory, 0);
	void* mapped = nullptr;
	VK.vkMapMemory(m_Desc.device, chunk.Memory, 0, VK_WHOLE_SIZE, 0, &mapped);
	chunk.Mapped = static_cast<uint8_t*>(mapped);
	chunk.Size = size;
	chunk.Used = 0;
	CountBuffer(int64_t(size), 1);
	return true;
}

void Device::DestroyUploadChunk(UploadChunk& chunk) const
{
	VK.vkDestroyBuffer(m_Desc.device, chunk.Buffer, nullptr);
	VK.vkFreeMemory(m_Desc.device, chunk.Memory, nullptr);
	const_cast<Device*>(this)->CountBuffer(-int64_t(chunk.Size), -1);
	chunk = {};
}

CommandListHandle Device::createCommandList(const CommandListParameters& parameters)
{
	return CommandListHandle(new CommandList(*this, parameters));
}

uint64_t Device::executeCommandLists(ICommandList* const* lists, size_t count, CommandQueue)
{
	std::vector<VkCommandBuffer> buffers;
	for (size_t index = 0; index < count; ++index)
		buffers.push_back(static_cast<CommandList*>(lists[index])->CurrentBuffer());

	const uint64_t submissionID = m_LastSubmittedID + 1;
	std::vector<VkSemaphore> signals = m_PendingSignals;
	signals.push_back(m_Timeline);
	std::vector<uint64_t> signalValues(signals.size(), 0);
	signalValues.back() = submissionID;
	std::vector<uint64_t> waitValues(m_PendingWaits.size(), 0);
	std::vector<VkPipelineStageFlags> waitStages(m_PendingWaits.size(), VK_PIPELINE_STAGE_ALL_COMMANDS_BIT);

	VkTimelineSemaphoreSubmitInfo timelineInfo{ VK_STRUCTURE_TYPE_TIMELINE_SEMAPHORE_SUBMIT_INFO };
	timelineInfo.waitSemaphoreValueCount = uint32_t(waitValues.size());
	timelineInfo.pWaitSemaphoreValues = waitValues.data();
	timelineInfo.signalSemaphoreValueCount = uint32_t(signalValues.size());
	timelineInfo.pSignalSemaphoreValues = signalValues.data();
	VkSubmitInfo submitInfo{ VK_STRUCTURE_TYPE_SUBMIT_INFO };
	submitInfo.pNext = &timelineInfo;
	submitInfo.waitSemaphoreCount = uint32_t(m_PendingWaits.size());
	submitInfo.pWaitSemaphores = m_PendingWaits.data();
	submitInfo.pWaitDstStageMask = waitStages.data();
	submitInfo.commandBufferCount = uint32_t(buffers.size());
	submitInfo.pCommandBuffers = buffers.data();
	submitInfo.signalSemaphoreCount = uint32_t(signals.size());
	submitInfo.pSignalSemaphores = signals.data();
	if (const VkResult result = VK.vkQueueSubmit(m_Desc.graphicsQueue, 1, &submitInfo, VK_NULL_HANDLE); result != VK_SUCCESS)
	{
		Report(MessageSeverity::Error, fmt::format("vkQueueSubmit failed: {}", resultToString(result)));
		return m_LastSubmittedID;
	}
	m_PendingWaits.clear();
	m_PendingSignals.clear();
	m_LastSubmittedID = submissionID;
	for (size_t index = 0; index < count; ++index)
		static_cast<CommandList*>(lists[index])->Submitted(submissionID);
	return submissionID;
}

TimerQueryHandle Device::createTimerQuery()
{
	VkQueryPoolCreateInfo createInfo{ VK_STRUCTURE_TYPE_QUERY_POOL_CREATE_INFO };
	createInfo.queryType = VK_QUERY_TYPE_TIMESTAMP;
	createInfo.queryCount = 2;
	VkQueryPool pool = VK_NULL_HANDLE;
	if (VK.vkCreateQueryPool(m_Desc.device, &createInfo, nullptr, &pool) != VK_SUCCESS)
		return nullptr;
	return TimerQueryHandle(new TimerQuery(*this, pool));
}

bool Device::pollTimerQuery(ITimerQuery* query)
{
	auto* timer = static_cast<TimerQuery*>(query);
	return timer->m_Ended && timer->m_SubmissionID != 0 && IsFinished(timer->m_SubmissionID);
}

float Device::getTimerQueryTime(ITimerQuery* query)
{
	auto* timer = static_cast<TimerQuery*>(query);
	if (timer->m_Resolved)
		return timer->m_Time;
	if (!pollTimerQuery(query))
		return 0.0f;
	uint64_t timestamps[2] = {};
	VK.vkGetQueryPoolResults(m_Desc.device, timer->m_Pool, 0, 2, sizeof(timestamps), timestamps, sizeof(uint64_t), VK_QUERY_RESULT_64_BIT | VK_QUERY_RESULT_WAIT_BIT);
	timer->m_Time = float(double(timestamps[1] - timestamps[0]) * double(m_TimestampPeriod) * 1e-9);
	timer->m_Resolved = true;
	return timer->m_Time;
}

void Device::resetTimerQuery(ITimerQuery* query)
{
	auto* timer = static_cast<TimerQuery*>(query);
	timer->m_Begun = timer->m_Ended = timer->m_Resolved = false;
	timer->m_SubmissionID = 0;
	timer->m_Time = 0.0f;
}

// --- Command list ---------------------------------------------------------------------------------

CommandList::CommandList(Device& device, const CommandListParameters& parameters)
	: m_Device(device), m_Parameters(parameters)
{
	VkCommandPoolCreateInfo createInfo{ VK_STRUCTURE_TYPE_COMMAND_POOL_CREATE_INFO };
	createInfo.flags = VK_COMMAND_POOL_CREATE_RESET_COMMAND_BUFFER_BIT;
	VK.vkCreateCommandPool(device.Handle(), &createInfo, nullptr, &m_Pool);
}

CommandList::~CommandList()
{
	// The pool's buffers may still be executing: wait for their submissions first.
	for (const PooledBuffer& pooled : m_Buffers)
		m_Device.WaitFor(pooled.SubmissionID);
	for (UploadChunk& chunk : m_Chunks)
		m_Device.DestroyUploadChunk(chunk);
	VK.vkDestroyCommandPool(m_Device.Handle(), m_Pool, nullptr);
}

void CommandList::open()
{
	m_Current = VK_NULL_HANDLE;
	const uint64_t completed = m_Device.CompletedID();
	for (PooledBuffer& pooled : m_Buffers)
	{
		if (pooled.SubmissionID != UINT64_MAX && pooled.SubmissionID <= completed)
		{
			m_Current = pooled.Buffer;
			pooled.SubmissionID = UINT64_MAX; // in use until submitted
			VK.vkResetCommandBuffer(m_Current, 0);
			break;
		}
	}
	if (!m_Current)
	{
		VkCommandBufferAllocateInfo allocateInfo{ VK_STRUCTURE_TYPE_COMMAND_BUFFER_ALLOCATE_INFO };
		allocateInfo.commandPool = m_Pool;
		allocateInfo.level = VK_COMMAND_BUFFER_LEVEL_PRIMARY;
		allocateInfo.commandBufferCount = 1;
		VK.vkAllocateCommandBuffers(m_Device.Handle(), &allocateInfo, &m_Current);
		m_Buffers.push_back({ m_Current, UINT64_MAX });
	}
	VkCommandBufferBeginInfo beginInfo{ VK_STRUCTURE_TYPE_COMMAND_BUFFER_BEGIN_INFO };
	beginInfo.flags = VK_COMMAND_BUFFER_USAGE_ONE_TIME_SUBMIT_BIT;
	VK.vkBeginCommandBuffer(m_Current, &beginInfo);
	m_Tracked.clear();
	m_RenderingFramebuffer = nullptr;
	m_Pipeline = nullptr;
	m_ComputePipeline = nullptr;
	m_ComputeStateLast = false;
	m_TrackedBuffers.clear();
	m_UsedBuffers.clear();
	m_UsedStagingTextures.clear();
}

void CommandList::close()
{
	EndRendering();
	for (auto& [texture, tracked] : m_Tracked)
	{
		if (texture->m_Desc.keepInitialState && !tracked.Permanent)
			RequireState(*texture, AllSubresources, texture->m_Desc.initialState);
	}
	for (auto& [buffer, state] : m_TrackedBuffers)
	{
		if (buffer->m_Desc.keepInitialState)
			RequireBufferState(*buffer, buffer->m_Desc.initialState);
	}
	commitBarriers();
	for (auto& [texture, tracked] : m_Tracked)
	{
		texture->m_States = tracked.States;
		if (tracked.Permanent)
		{
			texture->m_Desc.initialState = tracked.States.front();
			texture->m_Desc.keepInitialState = true;
		}
	}
	m_Tracked.clear();
	for (auto& [buffer, state] : m_TrackedBuffers)
		buffer->m_State = state;
	m_TrackedBuffers.clear();
	VK.vkEndCommandBuffer(m_Current);
}

void CommandList::Submitted(uint64_t submissionID)
{
	for (PooledBuffer& pooled : m_Buffers)
	{
		if (pooled.Buffer == m_Current)
			pooled.SubmissionID = submissionID;
	}
	for (TimerQuery* timer : m_EndedTimers)
		timer->m_SubmissionID = submissionID;
	m_EndedTimers.clear();
	for (Buffer* buffer : m_UsedBuffers)
		buffer->m_LastUseSubmission = submissionID;
	m_UsedBuffers.clear();
	for (StagingTexture* staging : m_UsedStagingTextures)
		staging->m_LastUseSubmission = submissionID;
	m_UsedStagingTextures.clear();

	InFlight inFlight;
	inFlight.SubmissionID = submissionID;
	inFlight.References = std::move(m_Referenced);
	inFlight.Chunks = std::move(m_Chunks);
	m_Referenced.clear();
	m_Chunks.clear();
	m_Device.Retire(std::move(inFlight));
}

void CommandList::beginMarker(const char* name)
{
	if (!VK.vkCmdBeginDebugUtilsLabelEXT)
		return;
	VkDebugUtilsLabelEXT label{ VK_STRUCTURE_TYPE_DEBUG_UTILS_LABEL_EXT };
	label.pLabelName = name;
	VK.vkCmdBeginDebugUtilsLabelEXT(m_Current, &label);
}

void CommandList::endMarker()
{
	if (VK.vkCmdEndDebugUtilsLabelEXT)
		VK.vkCmdEndDebugUtilsLabelEXT(m_Current);
}

void CommandList::beginTimerQuery(ITimerQuery* query)
{
	auto* timer = static_cast<TimerQuery*>(query);
	Keep(timer);
	timer->m_Begun = true;
	timer->m_Ended = timer->m_Resolved = false;
	// A query reset may not be recorded while rendering; the next draw begins it again.
	EndRendering();
	VK.vkCmdResetQueryPool(m_Current, timer->m_Pool, 0, 2);
	VK.vkCmdWriteTimestamp(m_Current, VK_PIPELINE_STAGE_TOP_OF_PIPE_BIT, timer->m_Pool, 0);
}

void CommandList::endTimerQuery(ITimerQuery* query)
{
	auto* timer = static_cast<TimerQuery*>(query);
	VK.vkCmdWriteTimestamp(m_Current, VK_PIPELINE_STAGE_BOTTOM_OF_PIPE_BIT, timer->m_Pool, 1);
	timer->m_Ended = true;
	m_EndedTimers.push_back(timer);
}

CommandList::TrackedTexture& CommandList::Track(Texture& texture)
{
	auto [it, inserted] = m_Tracked.try_emplace(&texture);
	if (inserted)
	{
		it->second.States = texture.m_States;
		Keep(&texture);
	}
	return it->second;
}

void CommandList::RequireState(Texture& texture, TextureSubresourceSet subresources, ResourceStates state)
{
	TrackedTexture& tracked = Track(texture);
	const uint32_t mips = subresources.numMipLevels == TextureSubresourceSet::AllMipLevels ? texture.m_Desc.mipLevels - subresources.baseMipLevel : subresources.numMipLevels;
	const uint32_t slices =
		subresources.numArraySlices == TextureSubresourceSet::AllArraySlices ? texture.m_Desc.arraySize - subresources.baseArraySlice : subresources.numArraySlices;
	for (uint32_t slice = subresources.baseArraySlice; slice < subresources.baseArraySlice + slices; ++slice)
	{
		for (uint32_t mip = subresources.baseMipLevel; mip < subresources.baseMipLevel + mips; ++mip)
		{
			ResourceStates& current = tracked.States[texture.SubresourceIndex(mip, slice)];
			// Writes in one state (copies, storage) still need ordering between them.
			if (current == state && state != ResourceStates::UnorderedAccess && state != ResourceStates::CopyDest)
				continue;
			VkImageMemoryBarrier barrier{ VK_STRUCTURE_TYPE_IMAGE_MEMORY_BARRIER };
			barrier.srcAccessMask = VK_ACCESS_MEMORY_READ_BIT | VK_ACCESS_MEMORY_WRITE_BIT;
			barrier.dstAccessMask = VK_ACCESS_MEMORY_READ_BIT | VK_ACCESS_MEMORY_WRITE_BIT;
			barrier.oldLayout = LayoutOf(current);
			barrier.newLayout = LayoutOf(state);
			barrier.srcQueueFamilyIndex = VK_QUEUE_FAMILY_IGNORED;
			barrier.dstQueueFamilyIndex = VK_QUEUE_FAMILY_IGNORED;
			barrier.image = texture.m_Image;
			barrier.subresourceRange = { texture.BarrierAspect(), mip, 1, slice, 1 };
			m_PendingBarriers.push_back(barrier);
			current = state;
		}
	}
}

void CommandList::commitBarriers()
{
	if (m_PendingBarriers.empty() && m_PendingBufferBarriers.empty())
		return;
	EndRendering();
	VK.vkCmdPipelineBarrier(m_Current, VK_PIPELINE_STAGE_ALL_COMMANDS_BIT, VK_PIPELINE_STAGE_ALL_COMMANDS_BIT, 0, 0, nullptr,
		uint32_t(m_PendingBufferBarriers.size()), m_PendingBufferBarriers.data(), uint32_t(m_PendingBarriers.size()), m_PendingBarriers.data());
	m_PendingBarriers.clear();
	m_PendingBufferBarriers.clear();
}

void CommandList::beginTrackingTextureState(ITexture* texture, TextureSubresourceSet subresources, ResourceStates state)
{
	auto& target = *static_cast<Texture*>(texture);
	TrackedTexture& tracked = Track(target);
	const uint32_t mips = subresources.numMipLevels == TextureSubresourceSet::AllMipLevels ? target.m_Desc.mipLevels : subresources.numMipLevels;
	const uint32_t slices = subresources.numArraySlices == TextureSubresourceSet::AllArraySlices ? target.m_Desc.arraySize : subresources.numArraySlices;
	for (uint32_t slice = subresources.baseArraySlice; slice < subresources.baseArraySlice + slices; ++slice)
		for (uint32_t mip = subresources.baseMipLevel; mip < subresources.baseMipLevel + mips; ++mip)
			tracked.States[target.SubresourceIndex(mip, slice)] = state;
}

void CommandList::setTextureState(ITexture* texture, TextureSubresourceSet subresources, ResourceStates state)
{
	RequireState(*static_cast<Texture*>(texture), subresources, state);
}

void CommandList::setPermanentTextureState(ITexture* texture, ResourceStates state)
{
	auto& target = *static_cast<Texture*>(texture);
	RequireState(target, AllSubresources, state);
	Track(target).Permanent = true;
}

void CommandList::clearTextureFloat(ITexture* texture, TextureSubresourceSet subresources, const Color& color)
{
	EndRendering();
	auto& target = *static_cast<Texture*>(texture);
	RequireState(target, subresources, ResourceStates::CopyDest);
	commitBarriers();
	const uint32_t mips = subresources.numMipLevels == TextureSubresourceSet::AllMipLevels ? VK_REMAINING_MIP_LEVELS : subresources.numMipLevels;
	const uint32_t slices = subresources.numArraySlices == TextureSubresourceSet::AllArraySlices ? VK_REMAINING_ARRAY_LAYERS : subresources.numArraySlices;
	if (IsDepthFormat(target.m_Desc.format))
	{
		// A depth image clears to the red value, its stencil to 0.
		const VkClearDepthStencilValue value{ color.r, 0 };
		const VkImageSubresourceRange range{ target.BarrierAspect(), subresources.baseMipLevel, mips, subresources.baseArraySlice, slices };
		VK.vkCmdClearDepthStencilImage(m_Current, target.m_Image, VK_IMAGE_LAYOUT_TRANSFER_DST_OPTIMAL, &value, 1, &range);
		return;
	}
	const VkClearColorValue value{ { color.r, color.g, color.b, color.a } };
	const VkImageSubresourceRange range{ VK_IMAGE_ASPECT_COLOR_BIT, subresources.baseMipLevel, mips, subresources.baseArraySlice, slices };
	VK.vkCmdClearColorImage(m_Current, target.m_Image, VK_IMAGE_LAYOUT_TRANSFER_DST_OPTIMAL, &value, 1, &range);
}

void CommandList::clearDepthStencilTexture(ITexture* texture, TextureSubresourceSet subresources, bool clearDepth, float depth, bool clearStencil, uint8_t stencil)
{
	auto& target = *static_cast<Texture*>(texture);
	VkImageAspectFlags aspects = 0;
	if (clearDepth)
		aspects |= VK_IMAGE_ASPECT_DEPTH_BIT;
	if (clearStencil && formatHasStencil(target.m_Desc.format))
		aspects |= VK_IMAGE_ASPECT_STENCIL_BIT;
	if (!IsDepthFormat(target.m_Desc.format) || aspects == 0)
	{
		if (!IsDepthFormat(target.m_Desc.format))
			m_Device.Report(MessageSeverity::Error, fmt::format("clearDepthStencilTexture on '{}', which has no depth format", target.m_Desc.debugName));
		return;
	}
	EndRendering();
	RequireState(target, subresources, ResourceStates::CopyDest);
	commitBarriers();
	const uint32_t mips = subresources.numMipLevels == TextureSubresourceSet::AllMipLevels ? VK_REMAINING_MIP_LEVELS : subresources.numMipLevels;
	const uint32_t slices = subresources.numArraySlices == TextureSubresourceSet::AllArraySlices ? VK_REMAINING_ARRAY_LAYERS : subresources.numArraySlices;
	const VkClearDepthStencilValue value{ depth, stencil };
	const VkImageSubresourceRange range{ aspects, subresources.baseMipLevel, mips, subresources.baseArraySlice, slices };
	VK.vkCmdClearDepthStencilImage(m_Current, target.m_Image, VK_IMAGE_LAYOUT_TRANSFER_DST_OPTIMAL, &value, 1, &range);
}

void CommandList::copyTexture(IStagingTexture* destination, const TextureSlice& destinationSlice, ITexture* source, const TextureSlice& sourceSlice)
{
	EndRendering();
	auto& target = *static_cast<StagingTexture*>(destination);
	auto& from = *static_cast<Texture*>(source);
	Keep(&target);
	m_UsedStagingTextures.push_back(&target);
	RequireState(from, { sourceSlice.mipLevel, 1, sourceSlice.arraySlice, 1 }, ResourceStates::CopySource);
	commitBarriers();

	const uint32_t width = sourceSlice.width == uint32_t(-1) ? std::max(1u, from.m_Desc.width >> sourceSlice.mipLevel) - sourceSlice.x : sourceSlice.width;
	const uint32_t height = sourceSlice.height == uint32_t(-1) ? std::max(1u, from.m_Desc.height >> sourceSlice.mipLevel) - sourceSlice.y : sourceSlice.height;
	VkBufferImageCopy region{};
	region.bufferOffset = uint64_t(destinationSlice.y) * target.m_RowPitch + uint64_t(destinationSlice.x) * BytesPerTexel(target.m_Desc.format);
	region.bufferRowLength = target.m_Desc.width;
	region.bufferImageHeight = target.m_Desc.height;
	region.imageSubresource = { CopyAspectOf(from.m_Desc.format), sourceSlice.mipLevel, sourceSlice.arraySlice, 1 };
	region.imageOffset = { int32_t(sourceSlice.x), int32_t(sourceSlice.y), 0 };
	region.imageExtent = { width, height, 1 };
	VK.vkCmdCopyImageToBuffer(m_Current, from.m_Image, VK_IMAGE_LAYOUT_TRANSFER_SRC_OPTIMAL, target.m_Buffer, 1, &region);

	HostReadBarrier(target.m_Buffer); // the host reads the staging memory once the submission has finished
}

uint8_t* CommandList::AllocateUpload(uint64_t size, VkBuffer& buffer, uint64_t& offset)
{
	constexpr uint64_t Alignment = 16;
	UploadChunk* chunk = m_Chunks.empty() ? nullptr : &m_Chunks.back();
	if (chunk)
		chunk->Used = (chunk->Used + Alignment - 1) & ~(Alignment - 1);
	if (!chunk || chunk->Used + size > chunk->Size)
	{
		UploadChunk fresh;
		if (!m_Device.CreateUploadChunk(std::max<uint64_t>(size, m_Parameters.uploadChunkSize), fresh))
			return nullptr;
		m_Chunks.push_back(fresh);
		chunk = &m_Chunks.back();
	}
	buffer = chunk->Buffer;
	offset = chunk->Used;
	chunk->Used += size;
	return chunk->Mapped + offset;
}

void CommandList::writeTexture(ITexture* destination, uint32_t arraySlice, uint32_t mipLevel, const void* data, size_t rowPitch, size_t)
{
	EndRendering();
	auto& target = *static_cast<Texture*>(destination);
	const uint32_t width = std::max(1u, target.m_Desc.width >> mipLevel);
	const uint32_t height = std::max(1u, target.m_Desc.height >> mipLevel);
	const uint32_t packedPitch = width * BytesPerTexel(target.m_Desc.format);
	if (packedPitch == 0)
	{
		m_Device.Report(MessageSeverity::Error, fmt::format("Texture '{}' has a format that cannot be uploaded", target.m_Desc.debugName));
		return;
	}
	VkBuffer buffer = VK_NULL_HANDLE;
	uint64_t offset = 0;
	uint8_t* upload = AllocateUpload(uint64_t(packedPitch) * height, buffer, offset);
	if (!upload)
	{
		m_Device.Report(MessageSeverity::Error, fmt::format("No upload memory for texture '{}'", target.m_Desc.debugName));
		return;
	}
	for (uint32_t row = 0; row < height; ++row)
		std::memcpy(upload + uint64_t(row) * packedPitch, static_cast<const uint8_t*>(data) + row * rowPitch, packedPitch);

	RequireState(target, { mipLevel, 1, arraySlice, 1 }, ResourceStates::CopyDest);
	commitBarriers();
	VkBufferImageCopy region{};
	region.bufferOffset = offset;
	region.imageSubresource = { CopyAspectOf(target.m_Desc.format), mipLevel, arraySlice, 1 };
	region.imageExtent = { width, height, 1 };
	VK.vkCmdCopyBufferToImage(m_Current, buffer, target.m_Image, VK_IMAGE_LAYOUT_TRANSFER_DST_OPTIMAL, 1, &region);
}

#undef VK

DeviceHandle createDevice(const DeviceDesc& desc)
{
	if (!desc.device || !desc.graphicsQueue || desc.graphicsQueueIndex < 0)
	{
		if (desc.errorCB)
			desc.errorCB->message(MessageSeverity::Error, "Cannot create an RHI device without a Vulkan device and graphics queue");
		return nullptr;
	}
	return DeviceHandle(new Device(desc));
}

} // namespace Vorna::RHI::vulkan

namespace Vorna::RHI::utils {

void ClearColorAttachment(ICommandList* commandList, IFramebuffer* framebuffer, uint32_t attachmentIndex, Color color)
{
	const FramebufferAttachment& attachment = framebuffer->getDesc().colorAttachments[attachmentIndex];
	if (attachment.texture)
		commandList->clearTextureFloat(attachment.texture, attachment.subresources, color);
}

void ClearDepthStencilAttachment(ICommandList* commandList, IFramebuffer* framebuffer, float depth, uint32_t stencil)
{
	const FramebufferAttachment& attachment = framebuffer->getDesc().depthAttachment;
	if (attachment.texture)
		commandList->clearDepthStencilTexture(attachment.texture, attachment.subresources, true, depth, true, uint8_t(stencil));
}

} // namespace Vorna::RHI::utils
