#pragma once

#include "Vorna/RHI/BindingLayout.h"
#include "Vorna/RHI/BindingSet.h"
#include "Vorna/RHI/Buffer.h"
#include "Vorna/RHI/CommandList.h"
#include "Vorna/RHI/ComputePipeline.h"
#include "Vorna/RHI/GraphicsPipeline.h"
#include "Vorna/RHI/InputLayout.h"
#include "Vorna/RHI/RefCountPtr.h"
#include "Vorna/RHI/RHITypes.h"
#include "Vorna/RHI/Resources.h"
#include "Vorna/RHI/Sampler.h"
#include "Vorna/RHI/ShaderModule.h"

#include <cstddef>

typedef struct VkSemaphore_T* VkSemaphore;

namespace Vorna::RHI {

// A graphics device: the one object every GPU resource and submission goes through. Any thread.
class IDevice : public IResource
{
public:
	virtual GraphicsAPI getGraphicsAPI() const = 0;
	// The native handle behind the device (VkDevice, VkPhysicalDevice, VkInstance, the graphics
	// VkQueue) as an integer; 0 for a type the device does not have.
	virtual uint64_t getNativeObject(ObjectType type) const = 0;
	// What the device's GPU allocations add up to now.
	virtual MemoryStatistics getMemoryStatistics() const = 0;
	// Frees what finished submissions no longer need: objects released while in flight, command
	// buffers and upload chunks. Callers hold the graphics-queue lock.
	virtual void runGarbageCollection() = 0;

	// A texture in device memory; null (reported to the message callback) when it cannot be made.
	virtual TextureHandle createTexture(const TextureDesc& desc) = 0;
	// A texture over an image someone else owns (a swap-chain image); type VK_Image.
	virtual TextureHandle createHandleForNativeTexture(ObjectType type, uint64_t nativeObject, const TextureDesc& desc) = 0;
	virtual FramebufferHandle createFramebuffer(const FramebufferDesc& desc) = 0;
	virtual StagingTextureHandle createStagingTexture(const TextureDesc& desc, CpuAccessMode access) = 0;
	// The CPU address of a staging texture's slice and its row pitch in bytes, after waiting for the
	// last submission that copied into it; null on failure.
	virtual void* mapStagingTexture(IStagingTexture* texture, const TextureSlice& slice, CpuAccessMode access, size_t* rowPitch) = 0;
	virtual void unmapStagingTexture(IStagingTexture* texture) = 0;

	virtual CommandListHandle createCommandList(const CommandListParameters& parameters = {}) = 0;
	// Submits the closed lists in order (none: only the pending semaphore signals and waits) and
	// returns the submission's number. Callers hold the graphics-queue lock.
	virtual uint64_t executeCommandLists(ICommandList* const* lists, size_t count, CommandQueue queue = CommandQueue::Graphics) = 0;
	// The next submission to the queue waits on, or signals, a binary semaphore (value 0).
	virtual void queueWaitForSemaphore(CommandQueue queue, VkSemaphore semaphore, uint64_t value) = 0;
	virtual void queueSignalSemaphore(CommandQueue queue, VkSemaphore semaphore, uint64_t value) = 0;

	virtual EventQueryHandle createEventQuery() = 0;
	// Marks the query to signal once everything submitted to the queue so far has finished.
	virtual void setEventQuery(IEventQuery* query, CommandQueue queue) = 0;
	virtual bool pollEventQuery(IEventQuery* query) = 0;
	virtual void waitEventQuery(IEventQuery* query) = 0;
	virtual void resetEventQuery(IEventQuery* query) = 0;

	virtual TimerQueryHandle createTimerQuery() = 0;
	// Whether the query's submission has finished and its time can be read.
	virtual bool pollTimerQuery(ITimerQuery* query) = 0;
	// Seconds between the query's begin and end; 0 before the query finished.
	virtual float getTimerQueryTime(ITimerQuery* query) = 0;
	virtual void resetTimerQuery(ITimerQuery* query) = 0;

	// Shaders and binding layouts. A shader is one stage's SPIR-V (binarySize bytes, whole words);
	// null, reported, when the code is refused. A layout is one descriptor set; its PushConstants
	// item (at most one) is the pipeline's push-constant range.
	virtual ShaderHandle createShader(const ShaderDesc& desc, const void* binary, size_t binarySize) = 0;
	virtual BindingLayoutHandle createBindingLayout(const BindingLayoutDesc& desc) = 0;

	// Input layouts, binding sets and graphics pipelines. Attribute i of an input layout feeds vertex
	// location i. A binding set fills a binding layout's items (slot and type must match). A graphics
	// pipeline draws into framebuffers with the formats of the one given. Null, reported, on failure.
	virtual InputLayoutHandle createInputLayout(const VertexAttributeDesc* attributes, uint32_t count, IShader* vertexShader) = 0;
	virtual BindingSetHandle createBindingSet(const BindingSetDesc& desc, IBindingLayout* layout) = 0;
	// At most 16 vertex attributes over vertex-buffer slots 0 and 1.
	virtual GraphicsPipelineHandle createGraphicsPipeline(const GraphicsPipelineDesc& desc, IFramebuffer* framebuffer) = 0;
	// A compute pipeline of one compute stage. Null, reported, on failure.
	virtual ComputePipelineHandle createComputePipeline(const ComputePipelineDesc& desc) = 0;

	// Buffers and samplers.
	// A buffer; null (reported to the message callback) for a zero size or when memory runs out.
	virtual BufferHandle createBuffer(const BufferDesc& desc) = 0;
	// The CPU address of a Read or Write buffer, after waiting for the last submission that used it;
	// null for a buffer without CPU access or a mode it was not made for.
	virtual void* mapBuffer(IBuffer* buffer, CpuAccessMode access) = 0;
	virtual void unmapBuffer(IBuffer* buffer) = 0;
	// A sampler; anisotropy is capped at 8 and at what the device allows. Null on failure.
	virtual SamplerHandle createSampler(const SamplerDesc& desc) = 0;
	// The widest line a pipeline may draw, in pixels: 1 where the device lacks the wideLines feature.
	virtual float getMaxLineWidth() const = 0;
};

using DeviceHandle = RefCountPtr<IDevice>;

} // namespace Vorna::RHI
