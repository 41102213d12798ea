#include "Vorna/Renderer/UniformBuffer.h"

#include "Vorna/RHI/Device.h"
#include "Vorna/Renderer/GraphicsDevice.h"
#include "Vorna/Renderer/RenderCommandBuffer.h"
#include "Vorna/Renderer/Renderer.h"

namespace Vorna {

UniformBuffer::UniformBuffer(uint64_t size, std::string_view debugName)
	: m_Size(size), m_DebugName(debugName)
{
	m_LocalData.Allocate(size);
	RHI::BufferDesc desc;
	desc.byteSize = size;
	desc.debugName = m_DebugName;
	desc.isConstantBuffer = true;
	desc.initialState = RHI::ResourceStates::ConstantBuffer;
	desc.keepInitialState = true;
	desc.cpuAccess = RHI::CpuAccessMode::Write;
	if (RHI::IDevice* device = Utils::GetGraphicsDevice())
		m_Handle = device->createBuffer(desc);
}

UniformBuffer::~UniformBuffer()
{
	m_LocalData.Release();
}

void UniformBuffer::SetData(const Ref<RenderCommandBuffer>& commandBuffer, const void* data, uint64_t size, uint64_t offset)
{
	m_LocalData.Write(data, size, offset);
	Renderer::Submit([instance = Ref<UniformBuffer>(this), commandBuffer] {
		if (instance->m_LocalData.Size != 0)
			instance->RT_SetData(commandBuffer, instance->m_LocalData.Data, instance->m_LocalData.Size, 0);
	});
}

void UniformBuffer::RT_SetData(const Ref<RenderCommandBuffer>& commandBuffer, const void* data, uint64_t size, uint64_t offset)
{
	if (size == 0 || !m_Handle)
		return;
	commandBuffer->GetActiveCommandList()->writeBuffer(m_Handle, data, size, offset);
}

} // namespace Vorna
