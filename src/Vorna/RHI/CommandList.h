#pragma once

#include "Vorna/RHI/Buffer.h"
#include "Vorna/RHI/ComputePipeline.h"
#include "Vorna/RHI/GraphicsState.h"
#include "Vorna/RHI/RefCountPtr.h"
#include "Vorna/RHI/Resources.h"

#include <cstddef>
#include <cstdint>

namespace Vorna::RHI {

class IDevice;

enum class CommandQueue : uint8_t
{
	Graphics = 0,
	Compute = 1,
	Copy = 2
};

struct CommandListParameters
{
	bool enableImmediateExecution = true;
	size_t uploadChunkSize = 64 * 1024;        // bytes of each upload-ring chunk
	size_t scratchChunkSize = 64 * 1024;       // bytes
	size_t scratchMaxMemory = 1024 * 1024 * 1024; // bytes
	CommandQueue queueType = CommandQueue::Graphics;
};

// Records GPU work. Between open and close a list tracks the state of every texture it touches
// and places barriers where a use needs another state; a texture created with keepInitialState
// starts each list in its initial state and is returned to it at close. Every object a list uses
// lives until the submission that used it has finished, whoever else lets it go. One thread at a
// time.
class ICommandList : public IResource
{
public:
	// Starts recording into a fresh Vulkan command buffer.
	virtual void open() = 0;
	// Returns kept textures to their initial states and ends recording.
	virtual void close() = 0;

	virtual void beginMarker(const char* name) = 0;
	virtual void endMarker() = 0;
	virtual void beginTimerQuery(ITimerQuery* query) = 0;
	virtual void endTimerQuery(ITimerQuery* query) = 0;

	virtual void clearTextureFloat(ITexture* texture, TextureSubresourceSet subresources, const Color& color) = 0;
	// Clears the depth and/or stencil of a depth image.
	virtual void clearDepthStencilTexture(ITexture* texture, TextureSubresourceSet subresources, bool clearDepth, float depth, bool clearStencil, uint8_t stencil) = 0;
	// Copies a texture region into a staging texture for reading on the CPU.
	virtual void copyTexture(IStagingTexture* destination, const TextureSlice& destinationSlice, ITexture* source, const TextureSlice& sourceSlice) = 0;
	// Uploads one mip level of one slice; the bytes are copied at once, so the caller may free them.
	virtual void writeTexture(ITexture* destination, uint32_t arraySlice, uint32_t mipLevel, const void* data, size_t rowPitch, size_t depthPitch = 0) = 0;

	// Declares the state a texture is in at this point of the list.
	virtual void beginTrackingTextureState(ITexture* texture, TextureSubresourceSet subresources, ResourceStates state) = 0;
	// Requests a state; the barrier is placed at the next commitBarriers or use.
	virtual void setTextureState(ITexture* texture, TextureSubresourceSet subresources, ResourceStates state) = 0;
	// Requests a state that the texture keeps after this list (its new initial state).
	virtual void setPermanentTextureState(ITexture* texture, ResourceStates state) = 0;
	virtual void commitBarriers() = 0;

	// Copies one mip level of one array slice (a region of it) between textures of one format;
	// depth images copy their depth.
	virtual void copyTexture(ITexture* destination, const TextureSlice& destinationSlice, ITexture* source, const TextureSlice& sourceSlice) = 0;

	// Buffers.
	// Uploads size bytes to the buffer at offset; the bytes are copied at once. A range that does not
	// fit the buffer is reported and nothing is written.
	virtual void writeBuffer(IBuffer* buffer, const void* data, size_t size, uint64_t offset = 0) = 0;
	// Requests a state for the whole buffer; the barrier is placed at the next commitBarriers or use.
	virtual void setBufferState(IBuffer* buffer, ResourceStates state) = 0;

	// Drawing. setGraphicsState moves the framebuffer's attachments to RenderTarget / DepthWrite,
	// the sets' resources to the states their items need (sampled textures ShaderResource, storage
	// images and buffers UnorderedAccess, uniform buffers ConstantBuffer) and the geometry buffers
	// to their states, then draws into the framebuffer until another framebuffer, a copy, a clear, a
	// barrier, a dispatch or close. Push constants go to the bound pipeline's range.
	virtual void setGraphicsState(const GraphicsState& state) = 0;
	virtual void setPushConstants(const void* data, size_t byteSize) = 0;
	virtual void drawIndexed(const DrawArguments& args) = 0;

	// Compute. setComputeState ends any rendering and moves the sets' resources into their states
	// as setGraphicsState does; storage writes of one dispatch are ordered before the next use.
	virtual void setComputeState(const ComputeState& state) = 0;
	virtual void dispatch(uint32_t groupsX, uint32_t groupsY = 1, uint32_t groupsZ = 1) = 0;
};
using CommandListHandle = RefCountPtr<ICommandList>;

class IFramebuffer;

namespace utils {

// Clears one colour attachment of a framebuffer.
void ClearColorAttachment(ICommandList* commandList, IFramebuffer* framebuffer, uint32_t attachmentIndex, Color color);
// Clears the depth attachment of a framebuffer (nothing without one).
void ClearDepthStencilAttachment(ICommandList* commandList, IFramebuffer* framebuffer, float depth, uint32_t stencil);

} // namespace utils

} // namespace Vorna::RHI
