#include "Vorna/Renderer/IndexBuffer.h"

#include "Vorna/Core/Assert.h"
#include "Vorna/RHI/Device.h"
#include "Vorna/Renderer/GraphicsDevice.h"
#include "Vorna/Renderer/RenderCommandBuffer.h"

namespace Vorna {

namespace {

RHI::BufferDesc IndexBufferDesc(uint64_t size)
{
	RHI::BufferDesc desc;
	desc.byteSize = size;
	desc.debugName = "IndexBuffer";
	desc.isIndexBuffer = true;
	desc.initialState = RHI::ResourceStates::IndexBuffer;
	desc.keepInitialState = true;
	return desc;
}

} // namespace

IndexBuffer::IndexBuffer(Buffer buffer)
	: m_Size(buffer.Size)
{
	RHI::IDevice* device = Utils::GetGraphicsDevice();
	VN_CORE_VERIFY(device != nullptr, "An index buffer needs a graphics device");
	m_Handle = device->createBuffer(IndexBufferDesc(m_Size));
	VN_CORE_VERIFY(m_Handle, "Index buffer of {} bytes could not be created", m_Size);

	m_UploadCommandBuffer = Ref<RenderCommandBuffer>::Create(1, false, "IndexBuffer");
	m_UploadCommandBuffer->RT_Begin();
	m_UploadCommandBuffer->GetActiveCommandList()->writeBuffer(m_Handle, buffer.Data, buffer.Size, 0);
	m_UploadCommandBuffer->RT_End();
	m_UploadCommandBuffer->RT_Submit();
}

IndexBuffer::IndexBuffer(uint64_t size)
	: m_Size(size)
{
	if (RHI::IDevice* device = Utils::GetGraphicsDevice())
		m_Handle = device->createBuffer(IndexBufferDesc(m_Size));
}

IndexBuffer::~IndexBuffer() = default;

void IndexBuffer::SetData(void*, uint64_t, uint64_t)
{
	VN_CORE_VERIFY(false, "Not implemented!");
}

} // namespace Vorna
