#include "Vorna/RHI/Vulkan/VulkanBackend.h"

#include "Vorna/Platform/Vulkan/VulkanHpp.h"
#include "Vorna/RHI/Vulkan/VulkanUtils.h"

#include <fmt/format.h>

#include <algorithm>

namespace Vorna::RHI::vulkan {

#define VK VULKAN_HPP_DEFAULT_DISPATCHER

void CommandList::EndRendering()
{
	if (!m_RenderingFramebuffer)
		return;
	VK.vkCmdEndRendering(m_Current);
	m_RenderingFramebuffer = nullptr;
}

namespace {

ResourceStates StateOfItem(ResourceType type)
{
	switch (type)
	{
		case ResourceType::Texture_SRV:
		case ResourceType::RawBuffer_SRV: return ResourceStates::ShaderResource;
		case ResourceType::Texture_UAV:
		case ResourceType::RawBuffer_UAV: return ResourceStates::UnorderedAccess;
		case ResourceType::ConstantBuffer:
		case ResourceType::VolatileConstantBuffer: return ResourceStates::ConstantBuffer;
		default: return ResourceStates::Unknown;
	}
}

bool IsBufferItem(ResourceType type)
{
	return type == ResourceType::RawBuffer_SRV || type == ResourceType::RawBuffer_UAV || type == ResourceType::ConstantBuffer || type == ResourceType::VolatileConstantBuffer;
}

} // namespace

void CommandList::RequireBindingStates(const std::vector<IBindingSet*>& bindings)
{
	for (IBindingSet* set : bindings)
	{
		if (!set)
			continue;
		for (const BindingSetItem& item : set->getDesc().bindings)
		{
			const ResourceStates state = StateOfItem(item.type);
			if (state == ResourceStates::Unknown || !item.resource)
				continue;
			if (IsBufferItem(item.type))
				RequireBufferState(*static_cast<Buffer*>(static_cast<IBuffer*>(item.resource)), state);
			else
				RequireState(*static_cast<Texture*>(static_cast<ITexture*>(item.resource)), item.subresources, state);
		}
		Keep(set);
	}
}

void CommandList::BindDescriptorSets(VkPipelineBindPoint bindPoint, VkPipelineLayout layout, const std::vector<IBindingSet*>& bindings)
{
	for (uint32_t index = 0; index < bindings.size(); ++index)
	{
		auto* set = static_cast<BindingSet*>(bindings[index]);
		if (!set)
			continue;
		// Volatile uniform buffers are rewritten in place: every dynamic offset is 0.
		const std::vector<uint32_t> offsets(set->DynamicBufferCount(), 0u);
		const VkDescriptorSet handle = set->Set();
		VK.vkCmdBindDescriptorSets(m_Current, bindPoint, layout, index, 1, &handle, uint32_t(offsets.size()), offsets.data());
	}
}

void CommandList::setGraphicsState(const GraphicsState& state)
{
	auto* pipeline = static_cast<GraphicsPipeline*>(state.pipeline);
	IFramebuffer* framebuffer = state.framebuffer;
	if (!pipeline || !framebuffer)
	{
		m_Device.Report(MessageSeverity::Error, "setGraphicsState needs a pipeline and a framebuffer");
		return;
	}
	m_ComputeStateLast = false;
	const FramebufferDesc& fbDesc = framebuffer->getDesc();
	const FramebufferInfo& info = framebuffer->getFramebufferInfo();

	// States first: barriers cannot be placed while rendering. A barrier needed here ends the
	// rendering, which then begins again below with the attachments loaded.
	for (uint32_t index = 0; index < fbDesc.colorAttachmentCount; ++index)
	{
		const FramebufferAttachment& attachment = fbDesc.colorAttachments[index];
		RequireState(*static_cast<Texture*>(attachment.texture), attachment.subresources, ResourceStates::RenderTarget);
	}
	const FramebufferAttachment& depthAttachment = fbDesc.depthAttachment;
	if (depthAttachment.texture)
		RequireState(*static_cast<Texture*>(depthAttachment.texture), depthAttachment.subresources, depthAttachment.isReadOnly ? ResourceStates::DepthRead : ResourceStates::DepthWrite);
	RequireBindingStates(state.bindings);
	for (const VertexBufferBinding& binding : state.vertexBuffers)
		RequireBufferState(*static_cast<Buffer*>(binding.buffer), ResourceStates::VertexBuffer);
	if (state.indexBuffer.buffer)
		RequireBufferState(*static_cast<Buffer*>(state.indexBuffer.buffer), ResourceStates::IndexBuffer);
	commitBarriers();

	if (m_RenderingFramebuffer != framebuffer)
	{
		EndRendering();
		std::vector<VkRenderingAttachmentInfo> colors;
		for (uint32_t index = 0; index < fbDesc.colorAttachmentCount; ++index)
		{
			const FramebufferAttachment& attachment = fbDesc.colorAttachments[index];
			auto& texture = *static_cast<Texture*>(attachment.texture);
			TextureSubresourceSet one = attachment.subresources;
			one.numMipLevels = 1;
			one.numArraySlices = 1;
			VkRenderingAttachmentInfo& color = colors.emplace_back(VkRenderingAttachmentInfo{ VK_STRUCTURE_TYPE_RENDERING_ATTACHMENT_INFO });
			color.imageView = texture.GetView(attachment.format, one, TextureDimension::Texture2D, false);
			color.imageLayout = VK_IMAGE_LAYOUT_COLOR_ATTACHMENT_OPTIMAL;
			color.loadOp = VK_ATTACHMENT_LOAD_OP_LOAD;
			color.storeOp = VK_ATTACHMENT_STORE_OP_STORE;
		}
		VkRenderingAttachmentInfo depth{ VK_STRUCTURE_TYPE_RENDERING_ATTACHMENT_INFO };
		if (depthAttachment.texture)
		{
			auto& texture = *static_cast<Texture*>(depthAttachment.texture);
			TextureSubresourceSet one = depthAttachment.subresources;
			one.numMipLevels = 1;
			one.numArraySlices = 1;
			depth.imageView = texture.GetView(depthAttachment.format, one, TextureDimension::Texture2D, false);
			depth.imageLayout = LayoutOf(depthAttachment.isReadOnly ? ResourceStates::DepthRead : ResourceStates::DepthWrite);
			depth.loadOp = VK_ATTACHMENT_LOAD_OP_LOAD;
			depth.storeOp = depthAttachment.isReadOnly ? VK_ATTACHMENT_STORE_OP_NONE : VK_ATTACHMENT_STORE_OP_STORE;
		}
		VkRenderingInfo rendering{ VK_STRUCTURE_TYPE_RENDERING_INFO };
		rendering.renderArea = { { 0, 0 }, { info.width, info.height } };
		rendering.layerCount = 1;
		rendering.colorAttachmentCount = uint32_t(colors.size());
		rendering.pColorAttachments = colors.data();
		if (depthAttachment.texture)
		{
			rendering.pDepthAttachment = &depth;
			if (formatHasStencil(static_cast<Texture*>(depthAttachment.texture)->m_Desc.format))
				rendering.pStencilAttachment = &depth;
		}
		VK.vkCmdBeginRendering(m_Current, &rendering);
		m_RenderingFramebuffer = framebuffer;
		Keep(framebuffer);
	}

	if (m_Pipeline != pipeline)
	{
		VK.vkCmdBindPipeline(m_Current, VK_PIPELINE_BIND_POINT_GRAPHICS, pipeline->Pipeline());
		m_Pipeline = pipeline;
		Keep(pipeline);
	}
	BindDescriptorSets(VK_PIPELINE_BIND_POINT_GRAPHICS, pipeline->Layout(), state.bindings);

	// Up to 16 viewports and scissors (one without multiViewport); an empty list covers the whole
	// framebuffer, and a shorter list is padded with whole-framebuffer entries.
	const uint32_t wanted = uint32_t(std::max<size_t>({ 1, state.viewport.viewports.size(), state.viewport.scissorRects.size() }));
	const uint32_t count = std::min(wanted, m_Device.MultiViewport() ? ViewportState::MaxViewports : 1u);
	std::vector<VkViewport> viewports(count);
	std::vector<VkRect2D> scissors(count);
	for (uint32_t index = 0; index < count; ++index)
	{
		const Viewport viewport = index < state.viewport.viewports.size() ? state.viewport.viewports[index] : Viewport{ 0.0f, float(info.width), 0.0f, float(info.height), 0.0f, 1.0f };
		viewports[index] = { viewport.minX, viewport.minY, viewport.maxX - viewport.minX, viewport.maxY - viewport.minY, viewport.minZ, viewport.maxZ };
		const Rect scissor = index < state.viewport.scissorRects.size() ? state.viewport.scissorRects[index] : Rect{ 0, int(info.width), 0, int(info.height) };
		scissors[index] = { { std::max(0, scissor.minX), std::max(0, scissor.minY) }, { uint32_t(std::max(0, scissor.maxX - std::max(0, scissor.minX))), uint32_t(std::max(0, scissor.maxY - std::max(0, scissor.minY))) } };
	}
	VK.vkCmdSetViewportWithCount(m_Current, count, viewports.data());
	VK.vkCmdSetScissorWithCount(m_Current, count, scissors.data());

	for (const VertexBufferBinding& binding : state.vertexBuffers)
	{
		auto* buffer = static_cast<Buffer*>(binding.buffer);
		const VkDeviceSize offset = binding.offset;
		VK.vkCmdBindVertexBuffers(m_Current, binding.slot, 1, &buffer->m_Buffer, &offset);
		Keep(buffer);
	}
	if (auto* indexBuffer = static_cast<Buffer*>(state.indexBuffer.buffer))
	{
		const VkIndexType type = state.indexBuffer.format == Format::R32_UINT ? VK_INDEX_TYPE_UINT32 : VK_INDEX_TYPE_UINT16;
		VK.vkCmdBindIndexBuffer(m_Current, indexBuffer->m_Buffer, state.indexBuffer.offset, type);
		Keep(indexBuffer);
	}
}

void CommandList::setPushConstants(const void* data, size_t byteSize)
{
	// The pipeline of the state set last, graphics or compute.
	const VkPipelineLayout layout = m_ComputeStateLast ? (m_ComputePipeline ? m_ComputePipeline->Layout() : VK_NULL_HANDLE) : (m_Pipeline ? m_Pipeline->Layout() : VK_NULL_HANDLE);
	const VkShaderStageFlags stages = m_ComputeStateLast ? (m_ComputePipeline ? m_ComputePipeline->PushStages() : 0) : (m_Pipeline ? m_Pipeline->PushStages() : 0);
	if (!layout || stages == 0)
	{
		m_Device.Report(MessageSeverity::Error, "setPushConstants without a pipeline that has push constants");
		return;
	}
	VK.vkCmdPushConstants(m_Current, layout, stages, 0, uint32_t(byteSize), data);
}

void CommandList::drawIndexed(const DrawArguments& args)
{
	if (!m_RenderingFramebuffer || !m_Pipeline)
	{
		m_Device.Report(MessageSeverity::Error, "drawIndexed without a graphics state");
		return;
	}
	VK.vkCmdDrawIndexed(m_Current, args.vertexCount, args.instanceCount, args.startIndexLocation, int32_t(args.startVertexLocation), args.startInstanceLocation);
}

void CommandList::setComputeState(const ComputeState& state)
{
	auto* pipeline = static_cast<ComputePipeline*>(state.pipeline);
	if (!pipeline)
	{
		m_Device.Report(MessageSeverity::Error, "setComputeState needs a pipeline");
		return;
	}
	m_ComputeStateLast = true;
	EndRendering();
	RequireBindingStates(state.bindings);
	commitBarriers();
	if (m_ComputePipeline != pipeline)
	{
		VK.vkCmdBindPipeline(m_Current, VK_PIPELINE_BIND_POINT_COMPUTE, pipeline->Pipeline());
		m_ComputePipeline = pipeline;
		Keep(pipeline);
	}
	BindDescriptorSets(VK_PIPELINE_BIND_POINT_COMPUTE, pipeline->Layout(), state.bindings);
}

void CommandList::dispatch(uint32_t groupsX, uint32_t groupsY, uint32_t groupsZ)
{
	if (!m_ComputePipeline || !m_ComputeStateLast)
	{
		m_Device.Report(MessageSeverity::Error, "dispatch without a compute state");
		return;
	}
	VK.vkCmdDispatch(m_Current, groupsX, groupsY, groupsZ);
}

#undef VK

} // namespace Vorna::RHI::vulkan
