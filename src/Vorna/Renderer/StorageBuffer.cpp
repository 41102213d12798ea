#include "Vorna/Renderer/StorageBuffer.h"

#include "Vorna/Core/Log.h"
#include "Vorna/RHI/Device.h"
#include "Vorna/Renderer/GraphicsDevice.h"
#include "Vorna/Renderer/RenderCommandBuffer.h"
#include "Vorna/Renderer/Renderer.h"

#include <cstring>

namespace Vorna {

StorageBuffer::StorageBuffer(uint64_t size, const StorageBufferSpecification& specification)
	: m_Specification(specification)
{
	m_Description.byteSize = size;
	m_Description.debugName = specification.DebugName;
	m_Description.canHaveUAVs = true;
	m_Description.canHaveRawViews = true;
	m_Description.initialState = RHI::ResourceStates::UnorderedAccess;
	m_Description.keepInitialState = true;
	m_Description.cpuAccess = specification.GPUOnly ? RHI::CpuAccessMode::None : RHI::CpuAccessMode::Write;
	Invalidate();
}

StorageBuffer::~StorageBuffer()
{
	m_LocalData.Release();
}

void StorageBuffer::Invalidate()
{
	RHI::IDevice* device = Utils::GetGraphicsDevice();
	m_Handle = device ? device->createBuffer(m_Description) : nullptr;
	if (!m_Specification.GPUOnly)
		m_LocalData.Allocate(m_Description.byteSize);
}

void StorageBuffer::Resize(uint64_t newSize)
{
	m_Description.byteSize = newSize;
	Invalidate();
}

void StorageBuffer::SetData(const Ref<RenderCommandBuffer>& commandBuffer, const void* data, uint64_t size, uint64_t offset)
{
	m_LocalData.Write(data, size, offset);
	Renderer::Submit([instance = Ref<StorageBuffer>(this), commandBuffer] {
		instance->RT_SetData(commandBuffer, instance->m_LocalData.Data, instance->m_LocalData.Size, 0);
	});
}

void StorageBuffer::RT_SetData(const Ref<RenderCommandBuffer>& commandBuffer, const void* data, uint64_t size, uint64_t offset)
{
	if (size == 0 || !m_Handle)
		return;
	const uint64_t capacity = m_Description.byteSize;
	if (offset > capacity || size > capacity - offset)
	{
		VN_CORE_ERROR_TAG("Renderer", "StorageBuffer::RT_SetData - {} bytes at offset {} do not fit '{}' of {} bytes", size, offset, m_Specification.DebugName, capacity);
		return;
	}
	if (m_Specification.GPUOnly)
	{
		commandBuffer->GetActiveCommandList()->writeBuffer(m_Handle, data, size, offset);
		return;
	}
	RHI::IDevice* device = Utils::GetGraphicsDevice();
	auto* mapped = static_cast<byte*>(device->mapBuffer(m_Handle, RHI::CpuAccessMode::Write));
	if (!mapped)
		return;
	std::memcpy(mapped + offset, data, size);
	device->unmapBuffer(m_Handle);
}

} // namespace Vorna
