#include "Vorna/Core/Application.h"
#include "Vorna/Core/Assert.h"
#include "Vorna/Core/Log.h"
#include "Vorna/Core/Window.h"
#include "Vorna/Platform/Vulkan/VulkanSwapChain.h"
#include "Vorna/Renderer/Framebuffer.h"
#include "Vorna/Renderer/Material.h"
#include "Vorna/Renderer/MaterialPass.h"
#include "Vorna/Renderer/Pipeline.h"
#include "Vorna/Renderer/RenderCommandBuffer.h"
#include "Vorna/Renderer/RenderPass.h"
#include "Vorna/Renderer/Renderer.h"

#include <vector>

namespace Vorna {

PassClears DecidePassClears(bool explicitClear, const FramebufferSpecification& specification, bool hasDepthAttachment)
{
	return { explicitClear || specification.ClearColorOnLoad, (explicitClear || specification.ClearDepthOnLoad) && hasDepthAttachment };
}

RHI::Viewport MakeViewport(uint32_t x, uint32_t y, uint32_t width, uint32_t height)
{
	return { float(x), float(x + width), float(y), float(y + height), 0.0f, 1.0f };
}

void Renderer::BeginRenderPass(Ref<RenderCommandBuffer> commandBuffer, Ref<RenderPass> renderPass, bool explicitClear)
{
	Submit([commandBuffer, renderPass, explicitClear]() {
		commandBuffer->RT_BeginMarker(renderPass->GetSpecification().DebugName);
		const Ref<Framebuffer> framebuffer = renderPass->GetTargetFramebuffer();
		RHI::IFramebuffer* handle = framebuffer->GetHandle();
		RHI::GraphicsState& state = commandBuffer->GetGraphicsState();
		state.framebuffer = handle;
		if (!handle)
		{
			// Nothing can be cleared or drawn: the draws of this pass find no framebuffer and skip.
			VN_CORE_ERROR("Null framebuffer handle!");
			return;
		}
		RHI::ICommandList* commandList = commandBuffer->GetActiveCommandList();
		const PassClears clears = DecidePassClears(explicitClear, framebuffer->GetSpecification(), framebuffer->HasDepthAttachment());
		const std::vector<ClearValue>& values = framebuffer->GetClearValues();
		if (clears.Color)
		{
			for (uint32_t index = 0; index < framebuffer->GetColorAttachmentCount() && index < values.size(); ++index)
			{
				const float* color = values[index].Color;
				RHI::utils::ClearColorAttachment(commandList, handle, index, { color[0], color[1], color[2], color[3] });
			}
		}
		if (clears.Depth && !values.empty())
			RHI::utils::ClearDepthStencilAttachment(commandList, handle, values.back().DepthStencil.Depth, values.back().DepthStencil.Stencil);
		const float width = float(framebuffer->GetWidth());
		const float height = float(framebuffer->GetHeight());
		state.viewport.viewports = { RHI::Viewport{ 0.0f, width, 0.0f, height, 0.0f, 1.0f } };
		state.viewport.scissorRects = { RHI::Rect{ 0, int(framebuffer->GetWidth()), 0, int(framebuffer->GetHeight()) } };
	});
}

void Renderer::BeginSwapchainRenderPass(Ref<RenderCommandBuffer> commandBuffer, Ref<Pipeline> pipeline, bool clear)
{
	VN_CORE_VERIFY(commandBuffer && pipeline);
	Submit([commandBuffer, pipeline, clear]() {
		const std::string& debugName = pipeline->GetSpecification().DebugName;
		commandBuffer->RT_BeginMarker(debugName.empty() ? "SwapchainRenderPass" : debugName);
		const Ref<Window> window = Application::Get().GetWindow();
		VulkanSwapChain* swapChain = window ? window->GetSwapChain() : nullptr;
		RHI::IFramebuffer* framebuffer = swapChain ? swapChain->GetCurrentFramebuffer() : nullptr;
		RHI::ITexture* backBuffer = swapChain ? swapChain->GetCurrentBackBuffer() : nullptr;
		RHI::GraphicsState& state = commandBuffer->GetGraphicsState();
		if (!framebuffer || !backBuffer)
		{
			// No image acquired: the marker stays open for EndRenderPass, and the draws that follow
			// find no framebuffer and skip.
			state.framebuffer = nullptr;
			return;
		}
		if (clear)
			commandBuffer->GetActiveCommandList()->clearTextureFloat(backBuffer, RHI::AllSubresources, { 0.0f, 0.0f, 0.0f, 0.0f });
		state.pipeline = pipeline->GetHandleForFramebuffer(framebuffer).Get();
		state.framebuffer = framebuffer;
		state.bindings = { nullptr };
		const RHI::TextureDesc& desc = backBuffer->getDesc();
		const float width = float(desc.width);
		const float height = float(desc.height);
		state.viewport.viewports = { RHI::Viewport{ 0.0f, width, 0.0f, height, 0.0f, 1.0f } };
		state.viewport.scissorRects = { RHI::Rect{ 0, int(width), 0, int(height) } };
		commandBuffer->RT_CommitGraphicsState();
	});
}

void Renderer::EndRenderPass(Ref<RenderCommandBuffer> commandBuffer)
{
	Submit([commandBuffer]() { commandBuffer->RT_EndMarker(); });
}

void Renderer::BindPipeline(Ref<RenderCommandBuffer> commandBuffer, Ref<MaterialPass> materialPass)
{
	Submit([commandBuffer, materialPass]() {
		RHI::GraphicsState& state = commandBuffer->GetGraphicsState();
		const Ref<Pipeline>& pipeline = materialPass->GetPipeline();
		// A pipeline drawn into another framebuffer than its target gets one made for that one.
		state.pipeline = state.framebuffer ? pipeline->GetHandleForFramebuffer(state.framebuffer).Get() : pipeline->GetHandle();
		materialPass->Prepare();
		state.bindings = materialPass->GetDescriptorSetManager().GetBindingSets(RT_GetCurrentFrameIndex());
	});
}

void Renderer::SetViewport(Ref<RenderCommandBuffer> commandBuffer, uint32_t x, uint32_t y, uint32_t width, uint32_t height)
{
	Submit([commandBuffer, x, y, width, height]() {
		RHI::GraphicsState& state = commandBuffer->GetGraphicsState();
		state.viewport.viewports = { MakeViewport(x, y, width, height) };
		if (state.framebuffer && state.pipeline)
			commandBuffer->RT_CommitGraphicsState();
	});
}

void Renderer::SetScissor(Ref<RenderCommandBuffer> commandBuffer, uint32_t x, uint32_t y, uint32_t width, uint32_t height)
{
	Submit([commandBuffer, x, y, width, height]() {
		RHI::GraphicsState& state = commandBuffer->GetGraphicsState();
		state.viewport.scissorRects = { RHI::Rect{ int(x), int(x + width), int(y), int(y + height) } };
		if (state.framebuffer && state.pipeline)
			commandBuffer->RT_CommitGraphicsState();
	});
}

void Renderer::BeginComputePass(Ref<RenderCommandBuffer> commandBuffer, Ref<ComputePass> computePass)
{
	Submit([commandBuffer, computePass]() {
		commandBuffer->RT_BeginMarker(computePass->GetSpecification().DebugName);
		RHI::ComputeState& state = commandBuffer->GetComputeState();
		state.pipeline = computePass->GetPipeline()->GetHandle();
		computePass->Prepare();
		state.bindings = computePass->GetDescriptorSetManager().GetBindingSets(RT_GetCurrentFrameIndex());
		commandBuffer->RT_CommitComputeState();
	});
}

void Renderer::EndComputePass(Ref<RenderCommandBuffer> commandBuffer, Ref<ComputePass>)
{
	Submit([commandBuffer]() { commandBuffer->RT_EndMarker(); });
}

void Renderer::DispatchCompute(Ref<RenderCommandBuffer> commandBuffer, Ref<ComputePass> computePass, Ref<Material> material, const glm::uvec3& workGroups, Buffer constants)
{
	std::vector<uint8_t> pushConstants;
	if (constants.Data && constants.Size > 0)
		pushConstants.assign(constants.Data, constants.Data + constants.Size);
	// The material's inputs as they are now: later setters reach only later dispatches.
	DescriptorSetManager::InputSnapshot inputs = material ? material->CaptureInputs() : nullptr;
	Submit([commandBuffer, computePass, material, inputs = std::move(inputs), workGroups, pushConstants = std::move(pushConstants)]() {
		RHI::ComputeState& state = commandBuffer->GetComputeState();
		if (material)
		{
			material->Prepare(inputs);
			if (RHI::BindingSetHandle set = material->GetBindingSet(RT_GetCurrentFrameIndex()))
			{
				if (state.bindings.empty())
					state.bindings.resize(1);
				state.bindings[0] = set.Get();
			}
		}
		commandBuffer->RT_CommitComputeState();
		RHI::ICommandList* commandList = commandBuffer->GetActiveCommandList();
		if (!pushConstants.empty())
			commandList->setPushConstants(pushConstants.data(), pushConstants.size());
		commandList->dispatch(workGroups.x, workGroups.y, workGroups.z);
	});
}

void Renderer::BeginGPUPerfMarker(Ref<RenderCommandBuffer> commandBuffer, const std::string& label, const glm::vec4&)
{
	Submit([commandBuffer, label]() { commandBuffer->RT_BeginTimerQuery(label); });
}

void Renderer::EndGPUPerfMarker(Ref<RenderCommandBuffer> commandBuffer)
{
	Submit([commandBuffer]() { commandBuffer->RT_EndTimerQuery(); });
}

void Renderer::RT_BeginGPUPerfMarker(Ref<RenderCommandBuffer> commandBuffer, const std::string& label, const glm::vec4&)
{
	commandBuffer->RT_BeginTimerQuery(label);
}

void Renderer::RT_EndGPUPerfMarker(Ref<RenderCommandBuffer> commandBuffer)
{
	commandBuffer->RT_EndTimerQuery();
}

} // namespace Vorna
