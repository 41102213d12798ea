#pragma once

#include "Vorna/Core/Buffer.h"
#include "Vorna/Core/Ref.h"
#include "Vorna/RHI/Buffer.h"

#include <cstdint>

namespace Vorna {

class RenderCommandBuffer;

// Unsigned 32-bit indices on the GPU, bound with the format R32_UINT. Any thread that may use the
// device.
class IndexBuffer : public RefCounted
{
public:
	// Static form: copies the bytes to the GPU at once. A buffer the device cannot create is fatal.
	explicit IndexBuffer(Buffer buffer);
	// Sized form: device memory that nothing fills.
	explicit IndexBuffer(uint64_t size);
	~IndexBuffer() override;

	// Not available: always fatal ("Not implemented!").
	void SetData(void* data, uint64_t size, uint64_t offset = 0);

	RHI::IBuffer* GetHandle() const { return m_Handle.Get(); }
	uint64_t GetSize() const { return m_Size; } // bytes
	uint32_t GetCount() const { return uint32_t(m_Size / sizeof(uint32_t)); }

private:
	RHI::BufferHandle m_Handle;
	Ref<RenderCommandBuffer> m_UploadCommandBuffer;
	uint64_t m_Size = 0;
};

} // namespace Vorna
