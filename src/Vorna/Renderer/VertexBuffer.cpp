#include "Vorna/Renderer/VertexBuffer.h"

#include "Vorna/Core/Assert.h"
#include "Vorna/Core/Log.h"
#include "Vorna/RHI/Device.h"
#include "Vorna/Renderer/GraphicsDevice.h"
#include "Vorna/Renderer/RenderCommandBuffer.h"

#include <cstring>

namespace Vorna {

namespace {

RHI::BufferDesc VertexBufferDesc(uint64_t size, RHI::CpuAccessMode access)
{
	RHI::BufferDesc desc;
	desc.byteSize = size;
	desc.debugName = "VertexBuffer";
	desc.isVertexBuffer = true;
	desc.initialState = RHI::ResourceStates::VertexBuffer;
	desc.keepInitialState = true;
	desc.cpuAccess = access;
	return desc;
}

} // namespace

VertexBuffer::VertexBuffer(Buffer buffer)
	: m_Size(buffer.Size)
{
	RHI::IDevice* device = Utils::GetGraphicsDevice();
	VN_CORE_VERIFY(device != nullptr, "A vertex buffer needs a graphics device");
	m_Handle = device->createBuffer(VertexBufferDesc(m_Size, RHI::CpuAccessMode::None));
	VN_CORE_VERIFY(m_Handle, "Vertex buffer of {} bytes could not be created", m_Size);
	RT_SetData(buffer.Data, buffer.Size, 0);
}

VertexBuffer::VertexBuffer(uint64_t size)
	: m_Size(size)
{
	if (RHI::IDevice* device = Utils::GetGraphicsDevice())
		m_Handle = device->createBuffer(VertexBufferDesc(m_Size, RHI::CpuAccessMode::Write));
}

VertexBuffer::~VertexBuffer() = default;

void VertexBuffer::SetData(const void* data, uint64_t size, uint64_t offset)
{
	if (size == 0)
		return;
	if (offset > m_Size || size > m_Size - offset)
	{
		VN_CORE_ERROR_TAG("Renderer", "VertexBuffer::SetData - {} bytes at offset {} do not fit the buffer of {} bytes", size, offset, m_Size);
		return;
	}
	RHI::IDevice* device = Utils::GetGraphicsDevice();
	auto* mapped = device && m_Handle ? static_cast<byte*>(device->mapBuffer(m_Handle, RHI::CpuAccessMode::Write)) : nullptr;
	if (!mapped)
	{
		VN_CORE_ERROR_TAG("Renderer", "VertexBuffer::SetData - the buffer cannot be written from the CPU");
		return;
	}
	std::memcpy(mapped + offset, data, size);
	device->unmapBuffer(m_Handle);
}

void VertexBuffer::RT_SetData(const void* data, uint64_t size, uint64_t offset)
{
	if (size == 0 || !m_Handle)
		return;
	if (!m_UploadCommandBuffer)
		m_UploadCommandBuffer = Ref<RenderCommandBuffer>::Create(1, false, "VertexBuffer");
	m_UploadCommandBuffer->RT_Begin();
	m_UploadCommandBuffer->GetActiveCommandList()->writeBuffer(m_Handle, data, size, offset);
	m_UploadCommandBuffer->RT_End();
	m_UploadCommandBuffer->RT_Submit();
}

} // namespace Vorna
