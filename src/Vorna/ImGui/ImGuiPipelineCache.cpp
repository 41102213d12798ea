#include "Vorna/ImGui/ImGuiPipelineCache.h"

namespace Vorna {

RHI::IGraphicsPipeline* ImGuiPipelineCache::Get(const void* swapChain, uint32_t backBufferIndex, RHI::IFramebuffer* framebuffer)
{
	SwapChainPipelines& entry = m_SwapChains[swapChain];
	if (backBufferIndex >= entry.Pipelines.size())
	{
		entry.Pipelines.resize(size_t(backBufferIndex) + 1);
		entry.Framebuffers.resize(size_t(backBufferIndex) + 1);
	}
	if (!entry.Pipelines[backBufferIndex] || entry.Framebuffers[backBufferIndex].Get() != framebuffer)
	{
		entry.Pipelines[backBufferIndex] = m_Factory.CreatePipeline(framebuffer);
		entry.Framebuffers[backBufferIndex] = entry.Pipelines[backBufferIndex] ? RHI::FramebufferHandle(framebuffer) : nullptr;
	}
	return entry.Pipelines[backBufferIndex].Get();
}

} // namespace Vorna
