#pragma once

#include "Vorna/Core/Buffer.h"
#include "Vorna/Core/Ref.h"
#include "Vorna/RHI/Buffer.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace Vorna {

class RenderCommandBuffer;

// Shader constants on the GPU, written with copies recorded on the frame's command list.
class UniformBuffer : public RefCounted
{
public:
	UniformBuffer(uint64_t size, std::string_view debugName);
	~UniformBuffer() override;

	// Copies the bytes into the CPU-side copy at offset (a range past its end is fatal, "Buffer
	// overflow!") and queues an upload of the whole copy, as it is when the upload runs.
	void SetData(const Ref<RenderCommandBuffer>& commandBuffer, Buffer data, uint64_t offset = 0) { SetData(commandBuffer, data.Data, data.Size, offset); }
	void SetData(const Ref<RenderCommandBuffer>& commandBuffer, const void* data, uint64_t size, uint64_t offset = 0);
	// Records a copy of the bytes to offset on the command buffer's active list (between its RT_Begin
	// and RT_End). Render thread.
	void RT_SetData(const Ref<RenderCommandBuffer>& commandBuffer, Buffer data, uint64_t offset = 0) { RT_SetData(commandBuffer, data.Data, data.Size, offset); }
	void RT_SetData(const Ref<RenderCommandBuffer>& commandBuffer, const void* data, uint64_t size, uint64_t offset = 0);

	RHI::IBuffer* GetHandle() const { return m_Handle.Get(); }
	uint64_t GetSize() const { return m_Size; } // bytes
	const std::string& GetDebugName() const { return m_DebugName; }

private:
	uint64_t m_Size = 0;
	std::string m_DebugName;
	RHI::BufferHandle m_Handle;
	Buffer m_LocalData; // the whole buffer's CPU-side copy, for SetData
};

} // namespace Vorna
