#pragma once

#include "Vorna/RHI/GraphicsPipeline.h"
#include "Vorna/RHI/Resources.h"

#include <cstdint>
#include <map>
#include <vector>

namespace Vorna {

// Builds the renderer's pipeline for a framebuffer; the renderer implements it over its device.
class ImGuiPipelineFactory
{
public:
	virtual ~ImGuiPipelineFactory() = default;
	// Null when the pipeline cannot be built.
	virtual RHI::GraphicsPipelineHandle CreatePipeline(RHI::IFramebuffer* framebuffer) = 0;
};

// One renderer's pipelines per swap chain and back-buffer index. A pipeline is rebuilt only when
// the back buffer's framebuffer is another object than the one it was built for, which is what a
// re-created (resized) swap chain hands out; the cache holds those framebuffers so that their
// addresses cannot be reused meanwhile. The renderer's thread.
class ImGuiPipelineCache
{
public:
	explicit ImGuiPipelineCache(ImGuiPipelineFactory& factory) : m_Factory(factory) {}

	// The pipeline for the swap chain's back buffer `backBufferIndex` showing `framebuffer`; null
	// when it cannot be built (tried again on the next call).
	RHI::IGraphicsPipeline* Get(const void* swapChain, uint32_t backBufferIndex, RHI::IFramebuffer* framebuffer);
	void Clear() { m_SwapChains.clear(); }

private:
	struct SwapChainPipelines
	{
		std::vector<RHI::FramebufferHandle> Framebuffers; // entry i: what Pipelines[i] was built for
		std::vector<RHI::GraphicsPipelineHandle> Pipelines;
	};

	ImGuiPipelineFactory& m_Factory;
	std::map<const void*, SwapChainPipelines> m_SwapChains;
};

} // namespace Vorna
