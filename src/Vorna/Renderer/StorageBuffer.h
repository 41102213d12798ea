#pragma once

#include "Vorna/Core/Buffer.h"
#include "Vorna/Core/Ref.h"
#include "Vorna/RHI/Buffer.h"

#include <cstdint>
#include <string>

namespace Vorna {

class RenderCommandBuffer;

struct StorageBufferSpecification
{
	// True: device memory written by GPU copies, no CPU-side copy. False: CPU-writable memory with a
	// CPU-side copy, written through a mapping.
	bool GPUOnly = true;
	std::string DebugName = "StorageBuffer";
};

// A shader-readable and -writable array on the GPU.
class StorageBuffer : public RefCounted
{
public:
	StorageBuffer(uint64_t size, const StorageBufferSpecification& specification);
	~StorageBuffer() override;

	// Creates a new GPU buffer of the description's size (and a new CPU-side copy unless GPU-only);
	// earlier contents are gone. Whoever bound the old handle binds the new one.
	void Invalidate();
	// Sets the size and invalidates, also for an unchanged size.
	void Resize(uint64_t newSize);

	// Copies the bytes into the CPU-side copy at offset (fatal "Buffer overflow!" past its end, so on
	// a GPU-only buffer for any bytes) and queues an upload of the whole copy.
	void SetData(const Ref<RenderCommandBuffer>& commandBuffer, Buffer data, uint64_t offset = 0) { SetData(commandBuffer, data.Data, data.Size, offset); }
	void SetData(const Ref<RenderCommandBuffer>& commandBuffer, const void* data, uint64_t size, uint64_t offset = 0);
	// GPU-only: records a copy to offset on the command buffer's active list. Otherwise writes at
	// offset through a mapping at once. A range past the end is reported and nothing is written.
	void RT_SetData(const Ref<RenderCommandBuffer>& commandBuffer, Buffer data, uint64_t offset = 0) { RT_SetData(commandBuffer, data.Data, data.Size, offset); }
	void RT_SetData(const Ref<RenderCommandBuffer>& commandBuffer, const void* data, uint64_t size, uint64_t offset = 0);

	RHI::IBuffer* GetHandle() const { return m_Handle.Get(); }
	uint64_t GetSize() const { return m_Description.byteSize; } // bytes
	const StorageBufferSpecification& GetSpecification() const { return m_Specification; }

private:
	StorageBufferSpecification m_Specification;
	RHI::BufferHandle m_Handle;
	RHI::BufferDesc m_Description;
	Buffer m_LocalData;
};

} // namespace Vorna
