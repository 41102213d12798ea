#pragma once

// The Vulkan back end's object types, shared by the files that implement the device's call families
// (VulkanDevice.cpp for the core, VulkanBuffer.cpp, VulkanSampler.cpp, ...). Include only from .cpp
// files under RHI/Vulkan.

#include "Vorna/RHI/Vulkan/VulkanDevice.h"
#include "Vorna/RHI/Vulkan/VulkanObjects.h"

#include <atomic>
#include <cstdint>
#include <deque>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

namespace Vorna::RHI::vulkan {

class Device;

// Bytes of one texel of an uncompressed format; 0 for a format the device cannot copy.
uint32_t BytesPerTexel(Format format);

// The image layout a resource state is kept in.
VkImageLayout LayoutOf(ResourceStates state);
// Whether the format holds depth (and maybe stencil) rather than colour.
bool IsDepthFormat(Format format);
// The aspect copies, clears and barriers of an image of the format address; copies and clears of a
// depth-stencil image touch its depth only.
VkImageAspectFlags CopyAspectOf(Format format);

class Texture final : public ITexture
{
public:
	Texture(Device& device, const TextureDesc& desc, VkImage image, VkDeviceMemory memory, uint64_t bytes);
	~Texture() override;

	const TextureDesc& getDesc() const override { return m_Desc; }
	uint64_t getNativeObject(ObjectType type) const override { return type == ObjectType::VK_Image ? reinterpret_cast<uint64_t>(m_Image) : 0; }

	uint32_t SubresourceCount() const { return m_Desc.mipLevels * m_Desc.arraySize; }
	uint32_t SubresourceIndex(uint32_t mip, uint32_t slice) const { return slice * m_Desc.mipLevels + mip; }
	// Every aspect of the image: barriers and layouts cover depth and stencil together.
	VkImageAspectFlags BarrierAspect() const;

	// Texture views (VulkanTexture.cpp).
	// A view of a range in a format (UNKNOWN: the texture's) and dimension (Unknown: the texture's);
	// storage views of a storage image, others for sampling or attachment. Made once and kept until
	// the texture is destroyed; null (reported) when Vulkan refuses it. Any thread.
	VkImageView GetView(Format format, TextureSubresourceSet subresources, TextureDimension dimension, bool storage);

	Device& m_Device;
	TextureDesc m_Desc;
	VkImage m_Image = VK_NULL_HANDLE;
	VkDeviceMemory m_Memory = VK_NULL_HANDLE; // null for an image someone else owns
	uint64_t m_Bytes = 0;
	// The state of each subresource between command lists.
	std::vector<ResourceStates> m_States;

private:
	struct ViewKey
	{
		Format ViewFormat;
		TextureDimension Dimension;
		bool Storage;
		uint32_t BaseMip, MipCount, BaseSlice, SliceCount;
		bool operator==(const ViewKey&) const = default;
	};
	std::mutex m_ViewMutex; // guards m_Views
	std::vector<std::pair<ViewKey, VkImageView>> m_Views;
	void DestroyViews();
};

class StagingTexture final : public IStagingTexture
{
public:
	StagingTexture(Device& device, const TextureDesc& desc, VkBuffer buffer, VkDeviceMemory memory, uint64_t bytes, uint32_t rowPitch);
	~StagingTexture() override;
	const TextureDesc& getDesc() const override { return m_Desc; }

	Device& m_Device;
	TextureDesc m_Desc;
	VkBuffer m_Buffer;
	VkDeviceMemory m_Memory;
	uint64_t m_Bytes;
	uint32_t m_RowPitch;
	// The last submission that copied into it: mapping waits for it.
	std::atomic<uint64_t> m_LastUseSubmission{ 0 };
};

class Framebuffer final : public IFramebuffer
{
public:
	Framebuffer(const FramebufferDesc& desc, const FramebufferInfo& info, std::vector<VkImageView> colorViews, VkImageView depthView);
	const FramebufferDesc& getDesc() const override { return m_Desc; }
	const FramebufferInfo& getFramebufferInfo() const override { return m_Info; }

	FramebufferDesc m_Desc;
	FramebufferInfo m_Info;
	std::vector<TextureHandle> m_Textures; // the attachments live as long as the framebuffer
	// Views of the attachments' subresources, owned by their textures.
	std::vector<VkImageView> m_ColorViews;
	VkImageView m_DepthView = VK_NULL_HANDLE;
};

class EventQuery final : public IEventQuery
{
public:
	uint64_t m_SubmissionID = 0; // 0: not set
};

class TimerQuery final : public ITimerQuery
{
public:
	TimerQuery(Device& device, VkQueryPool pool) : m_Device(device), m_Pool(pool) {}
	~TimerQuery() override;

	Device& m_Device;
	VkQueryPool m_Pool;
	bool m_Begun = false;
	bool m_Ended = false;
	uint64_t m_SubmissionID = 0; // set when the list that ended it is executed
	float m_Time = 0.0f;         // seconds, once resolved
	bool m_Resolved = false;
};

class Buffer final : public IBuffer
{
public:
	Buffer(Device& device, const BufferDesc& desc, VkBuffer buffer, VkDeviceMemory memory, uint64_t bytes, void* mapped);
	~Buffer() override;
	const BufferDesc& getDesc() const override { return m_Desc; }

	Device& m_Device;
	BufferDesc m_Desc;
	VkBuffer m_Buffer = VK_NULL_HANDLE;
	VkDeviceMemory m_Memory = VK_NULL_HANDLE;
	uint64_t m_Bytes = 0;       // of the allocation
	void* m_Mapped = nullptr;   // host memory of a Read or Write buffer, mapped for its lifetime
	ResourceStates m_State = ResourceStates::Unknown; // between command lists
	// The last submission that used the buffer: mapping waits for it.
	std::atomic<uint64_t> m_LastUseSubmission{ 0 };
};

class Sampler final : public ISampler
{
public:
	Sampler(Device& device, const SamplerDesc& desc, VkSampler sampler) : m_Device(device), m_Desc(desc), m_Sampler(sampler) {}
	~Sampler() override;
	const SamplerDesc& getDesc() const override { return m_Desc; }

	Device& m_Device;
	SamplerDesc m_Desc;
	VkSampler m_Sampler = VK_NULL_HANDLE;
};

// A host-visible buffer an upload writes through.
struct UploadChunk
{
	VkBuffer Buffer = VK_NULL_HANDLE;
	VkDeviceMemory Memory = VK_NULL_HANDLE;
	uint8_t* Mapped = nullptr;
	uint64_t Size = 0;
	uint64_t Used = 0;
};

// What a submission keeps alive until it has finished.
struct InFlight
{
	uint64_t SubmissionID = 0;
	std::vector<RefCountPtr<IResource>> References;
	std::vector<UploadChunk> Chunks;
};

class CommandList;

class Device final : public IDevice
{
public:
	explicit Device(const DeviceDesc& desc);
	~Device() override;

	GraphicsAPI getGraphicsAPI() const override { return GraphicsAPI::VULKAN; }
	uint64_t getNativeObject(ObjectType type) const override
	{
		switch (type)
		{
			case ObjectType::VK_Device: return reinterpret_cast<uint64_t>(m_Desc.device);
			case ObjectType::VK_PhysicalDevice: return reinterpret_cast<uint64_t>(m_Desc.physicalDevice);
			case ObjectType::VK_Instance: return reinterpret_cast<uint64_t>(m_Desc.instance);
			case ObjectType::VK_Queue: return reinterpret_cast<uint64_t>(m_Desc.graphicsQueue);
			default: return 0;
		}
	}
	MemoryStatistics getMemoryStatistics() const override
	{
		std::scoped_lock lock(m_StatsMutex);
		return m_Stats;
	}
	void runGarbageCollection() override;

	TextureHandle createTexture(const TextureDesc& desc) override;
	TextureHandle createHandleForNativeTexture(ObjectType type, uint64_t nativeObject, const TextureDesc& desc) override;
	FramebufferHandle createFramebuffer(const FramebufferDesc& desc) override;
	StagingTextureHandle createStagingTexture(const TextureDesc& desc, CpuAccessMode access) override;
	void* mapStagingTexture(IStagingTexture* texture, const TextureSlice& slice, CpuAccessMode access, size_t* rowPitch) override;
	void unmapStagingTexture(IStagingTexture* texture) override;

	CommandListHandle createCommandList(const CommandListParameters& parameters) override;
	uint64_t executeCommandLists(ICommandList* const* lists, size_t count, CommandQueue queue) override;
	void queueWaitForSemaphore(CommandQueue, VkSemaphore semaphore, uint64_t) override { m_PendingWaits.push_back(semaphore); }
	void queueSignalSemaphore(CommandQueue, VkSemaphore semaphore, uint64_t) override { m_PendingSignals.push_back(semaphore); }

	EventQueryHandle createEventQuery() override { return EventQueryHandle(new EventQuery()); }
	void setEventQuery(IEventQuery* query, CommandQueue) override { static_cast<EventQuery*>(query)->m_SubmissionID = m_LastSubmittedID; }
	bool pollEventQuery(IEventQuery* query) override { return IsFinished(static_cast<EventQuery*>(query)->m_SubmissionID); }
	void waitEventQuery(IEventQuery* query) override { WaitFor(static_cast<EventQuery*>(query)->m_SubmissionID); }
	void resetEventQuery(IEventQuery* query) override { static_cast<EventQuery*>(query)->m_SubmissionID = 0; }

	TimerQueryHandle createTimerQuery() override;
	bool pollTimerQuery(ITimerQuery* query) override;
	float getTimerQueryTime(ITimerQuery* query) override;
	void resetTimerQuery(ITimerQuery* query) override;

	// Buffers and samplers (VulkanBuffer.cpp, VulkanSampler.cpp).
	BufferHandle createBuffer(const BufferDesc& desc) override;
	void* mapBuffer(IBuffer* buffer, CpuAccessMode access) override;
	void unmapBuffer(IBuffer* buffer) override;
	SamplerHandle createSampler(const SamplerDesc& desc) override;
	float getMaxLineWidth() const override { return m_MaxLineWidth; }

	// Shaders and binding layouts (VulkanShaderObjects.cpp)
	ShaderHandle createShader(const ShaderDesc& desc, const void* binary, size_t binarySize) override { return CreateShader(Context(), desc, binary, binarySize); }
	BindingLayoutHandle createBindingLayout(const BindingLayoutDesc& desc) override { return CreateBindingLayout(Context(), desc); }

	// Input layouts, binding sets and graphics pipelines (VulkanPipeline.cpp, VulkanBindingSet.cpp)
	InputLayoutHandle createInputLayout(const VertexAttributeDesc* attributes, uint32_t count, IShader* vertexShader) override { return CreateInputLayout(Context(), attributes, count, vertexShader); }
	BindingSetHandle createBindingSet(const BindingSetDesc& desc, IBindingLayout* layout) override;
	GraphicsPipelineHandle createGraphicsPipeline(const GraphicsPipelineDesc& desc, IFramebuffer* framebuffer) override { return CreateGraphicsPipeline(Context(), desc, framebuffer); }
	ComputePipelineHandle createComputePipeline(const ComputePipelineDesc& desc) override { return CreateComputePipeline(Context(), desc); }

	// Internals shared with the objects.
	DeviceContext Context() const { return { m_Desc.device, m_Desc.errorCB, m_MaxLineWidth }; }
	VkDevice Handle() const { return m_Desc.device; }
	bool IsFinished(uint64_t submissionID) const { return submissionID <= CompletedID(); }
	uint64_t CompletedID() const;
	void WaitFor(uint64_t submissionID) const;
	uint64_t LastSubmittedID() const { return m_LastSubmittedID; }
	bool AllocateMemory(const VkMemoryRequirements& requirements, VkMemoryPropertyFlags flags, VkDeviceMemory& memory) const;
	bool CreateUploadChunk(uint64_t size, UploadChunk& chunk);
	void DestroyUploadChunk(UploadChunk& chunk) const;
	void Retire(InFlight&& inFlight);
	void CountTexture(int64_t bytes, int64_t count)
	{
		std::scoped_lock lock(m_StatsMutex);
		m_Stats.TextureBytes += uint64_t(bytes);
		m_Stats.TextureCount += uint64_t(count);
		m_Stats.TotalBytes += uint64_t(bytes);
		m_Stats.TotalCount += uint64_t(count);
		m_Stats.DeviceLocalBytes += uint64_t(bytes);
	}
	void CountBuffer(int64_t bytes, int64_t count, bool hostVisible = true)
	{
		std::scoped_lock lock(m_StatsMutex);
		m_Stats.BufferBytes += uint64_t(bytes);
		m_Stats.BufferCount += uint64_t(count);
		m_Stats.TotalBytes += uint64_t(bytes);
		m_Stats.TotalCount += uint64_t(count);
		(hostVisible ? m_Stats.HostVisibleBytes : m_Stats.DeviceLocalBytes) += uint64_t(bytes);
	}
	void Report(MessageSeverity severity, const std::string& text) const
	{
		if (m_Desc.errorCB)
			m_Desc.errorCB->message(severity, text.c_str());
	}
	float TimestampPeriod() const { return m_TimestampPeriod; }
	const VkPhysicalDeviceLimits& Limits() const { return m_Limits; }
	// Whether draws may set more than one viewport (the multiViewport feature is on).
	bool MultiViewport() const { return m_MultiViewport; }

private:
	DeviceDesc m_Desc;
	VkPhysicalDeviceMemoryProperties m_MemoryProperties{};
	float m_TimestampPeriod = 1.0f;
	VkPhysicalDeviceLimits m_Limits{};
	bool m_SamplerAnisotropy = false; // the features the device was created with
	bool m_SamplerMinMax = false;
	bool m_SamplerMirrorClampToEdge = false;
	bool m_MultiViewport = false;
	float m_MaxLineWidth = 1.0f;
	VkSemaphore m_Timeline = VK_NULL_HANDLE; // signalled with each submission's number
	uint64_t m_LastSubmittedID = 0;
	std::vector<VkSemaphore> m_PendingWaits;
	std::vector<VkSemaphore> m_PendingSignals;
	std::mutex m_InFlightMutex; // guards m_InFlight
	std::deque<InFlight> m_InFlight;
	mutable std::mutex m_StatsMutex; // guards m_Stats
	MemoryStatistics m_Stats;
	DescriptorAllocator m_Descriptors; // of the binding sets
};

class CommandList final : public ICommandList
{
public:
	CommandList(Device& device, const CommandListParameters& parameters);
	~CommandList() override;

	void open() override;
	void close() override;
	void beginMarker(const char* name) override;
	void endMarker() override;
	void beginTimerQuery(ITimerQuery* query) override;
	void endTimerQuery(ITimerQuery* query) override;
	void clearTextureFloat(ITexture* texture, TextureSubresourceSet subresources, const Color& color) override;
	void clearDepthStencilTexture(ITexture* texture, TextureSubresourceSet subresources, bool clearDepth, float depth, bool clearStencil, uint8_t stencil) override;
	void copyTexture(IStagingTexture* destination, const TextureSlice& destinationSlice, ITexture* source, const TextureSlice& sourceSlice) override;
	void writeTexture(ITexture* destination, uint32_t arraySlice, uint32_t mipLevel, const void* data, size_t rowPitch, size_t depthPitch) override;
	void beginTrackingTextureState(ITexture* texture, TextureSubresourceSet subresources, ResourceStates state) override;
	void setTextureState(ITexture* texture, TextureSubresourceSet subresources, ResourceStates state) override;
	void setPermanentTextureState(ITexture* texture, ResourceStates state) override;
	void commitBarriers() override;
	void copyTexture(ITexture* destination, const TextureSlice& destinationSlice, ITexture* source, const TextureSlice& sourceSlice) override;
	void writeBuffer(IBuffer* buffer, const void* data, size_t size, uint64_t offset) override;
	void setBufferState(IBuffer* buffer, ResourceStates state) override;
	// Drawing (VulkanGraphicsCommands.cpp).
	void setGraphicsState(const GraphicsState& state) override;
	void setPushConstants(const void* data, size_t byteSize) override;
	void drawIndexed(const DrawArguments& args) override;
	// Compute (VulkanGraphicsCommands.cpp).
	void setComputeState(const ComputeState& state) override;
	void dispatch(uint32_t groupsX, uint32_t groupsY, uint32_t groupsZ) override;
	// Ends the dynamic rendering a graphics state began; copies, clears and barriers run outside it.
	void EndRendering();

	// Buffers (VulkanBuffer.cpp): the list's view of a buffer's state; queues a barrier on change.
	void RequireBufferState(Buffer& buffer, ResourceStates state);
	// Memory in the upload ring for size bytes; null when none can be had.
	uint8_t* AllocateUpload(uint64_t size, VkBuffer& buffer, uint64_t& offset);
	// Makes a transfer's writes into `buffer` visible to host reads once the submission has finished.
	void HostReadBarrier(VkBuffer buffer);
	void Keep(IResource* resource) { m_Referenced.emplace_back(resource); }

	// Called by Device::executeCommandLists with the submission's number.
	VkCommandBuffer CurrentBuffer() const { return m_Current; }
	void Submitted(uint64_t submissionID);

private:
	struct TrackedTexture
	{
		std::vector<ResourceStates> States;
		bool Permanent = false;
	};
	struct PooledBuffer
	{
		VkCommandBuffer Buffer;
		uint64_t SubmissionID; // the buffer is free again once this submission has finished
	};

	TrackedTexture& Track(Texture& texture);
	void RequireState(Texture& texture, TextureSubresourceSet subresources, ResourceStates state);
	// Moves what the sets' items name into the states their uses need and keeps the sets alive.
	void RequireBindingStates(const std::vector<IBindingSet*>& bindings);
	// Binds the non-null sets at their set indices, with a zero offset for each dynamic buffer.
	void BindDescriptorSets(VkPipelineBindPoint bindPoint, VkPipelineLayout layout, const std::vector<IBindingSet*>& bindings);

	Device& m_Device;
	CommandListParameters m_Parameters;
	VkCommandPool m_Pool = VK_NULL_HANDLE;
	std::vector<PooledBuffer> m_Buffers;
	VkCommandBuffer m_Current = VK_NULL_HANDLE;
	std::unordered_map<Texture*, TrackedTexture> m_Tracked;
	std::vector<VkImageMemoryBarrier> m_PendingBarriers;
	std::unordered_map<Buffer*, ResourceStates> m_TrackedBuffers;
	std::vector<VkBufferMemoryBarrier> m_PendingBufferBarriers;
	std::vector<Buffer*> m_UsedBuffers; // stamped with the submission that runs this list
	std::vector<StagingTexture*> m_UsedStagingTextures; // likewise
	std::vector<RefCountPtr<IResource>> m_Referenced;
	std::vector<UploadChunk> m_Chunks;
	std::vector<TimerQuery*> m_EndedTimers;
	// Drawing: the framebuffer being rendered into (null: not rendering) and the bound pipeline.
	IFramebuffer* m_RenderingFramebuffer = nullptr;
	GraphicsPipeline* m_Pipeline = nullptr;
	ComputePipeline* m_ComputePipeline = nullptr;
	bool m_ComputeStateLast = false; // push constants go to the compute pipeline
};

} // namespace Vorna::RHI::vulkan
