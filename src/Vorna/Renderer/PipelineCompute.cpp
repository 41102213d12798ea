#include "Vorna/Renderer/PipelineCompute.h"

#include "Vorna/Core/Application.h"
#include "Vorna/Core/Log.h"
#include "Vorna/Platform/Vulkan/DeviceManager.h"
#include "Vorna/Platform/Vulkan/VulkanShader.h"
#include "Vorna/Renderer/Image.h"
#include "Vorna/Renderer/RenderCommandBuffer.h"
#include "Vorna/Renderer/Renderer.h"
#include "Vorna/Renderer/StorageBuffer.h"

namespace Vorna {

RHI::ResourceStates ResourceStateOfAccess(ResourceAccessFlags access)
{
	using RHI::ResourceStates;
	// TransferRead and TransferWrite swap places: the device's CopySource is 0x1000, CopyDest 0x800.
	static constexpr std::pair<uint32_t, ResourceStates> Table[] = {
		{ 0x20, ResourceStates::ShaderResource },
		{ 0x40, ResourceStates::UnorderedAccess },
		{ 0x100, ResourceStates::RenderTarget },
		{ 0x200, ResourceStates::DepthRead },
		{ 0x400, ResourceStates::DepthWrite },
		{ 0x800, ResourceStates::CopySource },
		{ 0x1000, ResourceStates::CopyDest },
	};
	uint32_t state = 0;
	for (const auto& [bit, mapped] : Table)
	{
		if (uint32_t(access) & bit)
			state |= uint32_t(mapped);
	}
	return state == 0 ? ResourceStates::ShaderResource : ResourceStates(state);
}

PipelineCompute::PipelineCompute(const Ref<Shader>& shader)
	: m_Shader(shader)
{
	RT_CreatePipeline();
	if (m_Shader)
		Renderer::RegisterShaderDependency(m_Shader, WeakRef<PipelineCompute>(this));
}

void PipelineCompute::CreatePipeline()
{
	++m_CreationCount;
	if (!m_Shader)
		return;
	Renderer::Submit([instance = Ref<PipelineCompute>(this)]() { instance->RT_CreatePipeline(); });
}

void PipelineCompute::RT_CreatePipeline()
{
	DeviceManager* deviceManager = Application::GetGraphicsDeviceManager();
	if (!m_Shader || !deviceManager)
		return;
	VN_CORE_INFO_TAG("Renderer", "[PipelineCompute] Creating compute pipeline: {}", m_Shader->GetName());
	RHI::ComputePipelineDesc desc;
	desc.CS = m_Shader->GetHandle();
	if (const auto* vulkanShader = dynamic_cast<const VulkanShader*>(m_Shader.Raw()))
	{
		const auto& layouts = vulkanShader->GetBindingLayouts();
		desc.bindingLayouts.assign(layouts.begin(), layouts.begin() + std::min(layouts.size(), VulkanShader::MaxDescriptorSets));
	}
	m_Handle = deviceManager->GetDevice()->createComputePipeline(desc);
	m_CommandBuffer = Ref<RenderCommandBuffer>::Create(1u, false, "PipelineCompute");
}

void PipelineCompute::Execute(void*, uint32_t, uint32_t groupsX, uint32_t groupsY, uint32_t groupsZ)
{
	m_CommandBuffer->RT_Begin();
	RHI::ComputeState state;
	state.pipeline = m_Handle.Get();
	RHI::ICommandList* commandList = m_CommandBuffer->GetActiveCommandList();
	commandList->setComputeState(state);
	commandList->dispatch(groupsX, groupsY, groupsZ);
	m_CommandBuffer->RT_End();
	m_CommandBuffer->RT_Submit();
}

void PipelineCompute::BufferMemoryBarrier(Ref<RenderCommandBuffer> commandBuffer, Ref<StorageBuffer> buffer, PipelineStage, ResourceAccessFlags, PipelineStage, ResourceAccessFlags toAccess)
{
	Renderer::Submit([commandBuffer, buffer, toAccess]() { commandBuffer->GetActiveCommandList()->setBufferState(buffer->GetHandle(), ResourceStateOfAccess(toAccess)); });
}

void PipelineCompute::BufferMemoryBarrier(Ref<RenderCommandBuffer> commandBuffer, Ref<StorageBuffer> buffer, ResourceAccessFlags fromAccess, ResourceAccessFlags toAccess)
{
	BufferMemoryBarrier(std::move(commandBuffer), std::move(buffer), PipelineStage::None, fromAccess, PipelineStage::None, toAccess);
}

void PipelineCompute::ImageMemoryBarrier(Ref<RenderCommandBuffer> commandBuffer, Ref<Image2D> image, PipelineStage, ResourceAccessFlags, PipelineStage, ResourceAccessFlags toAccess)
{
	Renderer::Submit([commandBuffer, image, toAccess]() { commandBuffer->GetActiveCommandList()->setTextureState(image->GetHandle(), RHI::AllSubresources, ResourceStateOfAccess(toAccess)); });
}

void PipelineCompute::ImageMemoryBarrier(Ref<RenderCommandBuffer> commandBuffer, Ref<Image2D> image, ResourceAccessFlags fromAccess, ResourceAccessFlags toAccess)
{
	ImageMemoryBarrier(std::move(commandBuffer), std::move(image), PipelineStage::None, fromAccess, PipelineStage::None, toAccess);
}

} // namespace Vorna
