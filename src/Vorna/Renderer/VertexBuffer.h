#pragma once

#include "Vorna/Core/Buffer.h"
#include "Vorna/Core/Ref.h"
#include "Vorna/RHI/Buffer.h"

#include <cstdint>

namespace Vorna {

class RenderCommandBuffer;

// Vertex data on the GPU. The static form is device memory filled once by a GPU copy at
// construction; the sized form is CPU-writable memory rewritten through a mapping. Any thread that
// may use the device; one thread at a time.
class VertexBuffer : public RefCounted
{
public:
	// Static form: copies the bytes to the GPU (the caller may free them on return). A buffer the
	// device cannot create is fatal.
	explicit VertexBuffer(Buffer buffer);
	// Sized form: CPU-writable, contents undefined until written.
	explicit VertexBuffer(uint64_t size);
	~VertexBuffer() override;

	// Writes size bytes at offset through a mapping, at once (after the GPU finished its last use).
	// Sized form only; a range past the end or a static buffer is reported and nothing is written.
	void SetData(Buffer buffer, uint64_t offset = 0) { SetData(buffer.Data, buffer.Size, offset); }
	void SetData(const void* data, uint64_t size, uint64_t offset = 0);
	// Writes size bytes at offset with a GPU copy recorded and executed at once; both forms.
	void RT_SetData(Buffer buffer, uint64_t offset = 0) { RT_SetData(buffer.Data, buffer.Size, offset); }
	void RT_SetData(const void* data, uint64_t size, uint64_t offset = 0);

	RHI::IBuffer* GetHandle() const { return m_Handle.Get(); }
	uint64_t GetSize() const { return m_Size; } // bytes
	// Null until the first GPU copy (made by the static constructor or the first RT_SetData).
	const Ref<RenderCommandBuffer>& GetUploadCommandBuffer() const { return m_UploadCommandBuffer; }

private:
	RHI::BufferHandle m_Handle;
	Ref<RenderCommandBuffer> m_UploadCommandBuffer;
	uint64_t m_Size = 0;
};

} // namespace Vorna
