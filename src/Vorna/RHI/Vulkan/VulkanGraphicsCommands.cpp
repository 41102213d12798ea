#include "Vorna/RHI/Vulkan/VulkanBackend.h"

#include "Vorna/Platform/Vulkan/VulkanHpp.h"
#include "Vorna/RHI/Vulkan/VulkanUtils.h"

#include <fmt/format.h>

namespace Vorna::RHI::vulkan {

#define VK VULKAN_HPP_DEFAULT_DISPATCHER

void CommandList::EndRendering()
{
	if (!m_RenderingFramebuffer)
		return;
	VK.vkCmdEndRendering(m_Current);
	m_RenderingFramebuffer = nullptr;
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
	const FramebufferDesc& fbDesc = framebuffer->getDesc();
	const FramebufferInfo& info = framebuffer->getFramebufferInfo();

	// States first: barriers cannot be placed while rendering.
	for (uint32_t index = 0; index < fbDesc.colorAttachmentCount; ++index)
	{
		const FramebufferAttachment& attachment = fbDesc.colorAttachments[index];
		RequireState(*static_cast<Texture*>(attachment.texture), attachment.subresources, ResourceStates::RenderTarget);
	}
	for (IBindingSet* set : state.bindings)
	{
		for (const BindingSetItem& item : set->getDesc().bindings)
		{
			if (item.type == ResourceType::Texture_SRV && item.resource)
				RequireState(*static_cast<Texture*>(static_cast<ITexture*>(item.resource)), item.subresources, ResourceStates::ShaderResource);
		}
		Keep(set);
	}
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
		VkRenderingInfo rendering{ VK_STRUCTURE_TYPE_RENDERING_INFO };
		rendering.renderArea = { { 0, 0 }, { info.width, info.height } };
		rendering.layerCount = 1;
		rendering.colorAttachmentCount = uint32_t(colors.size());
		rendering.pColorAttachments = colors.data();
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
	std::vector<VkDescriptorSet> sets;
	for (IBindingSet* set : state.bindings)
		sets.push_back(static_cast<BindingSet*>(set)->Set());
	if (!sets.empty())
		VK.vkCmdBindDescriptorSets(m_Current, VK_PIPELINE_BIND_POINT_GRAPHICS, pipeline->Layout(), 0, uint32_t(sets.size()), sets.data(), 0, nullptr);

	// One viewport and scissor; without a scissor the whole framebuffer is drawn.
	const Viewport viewport = state.viewport.viewports.empty() ? Viewport{ 0.0f, float(info.width), 0.0f, float(info.height), 0.0f, 1.0f } : state.viewport.viewports[0];
	const VkViewport vkViewport{ viewport.minX, viewport.minY, viewport.maxX - viewport.minX, viewport.maxY - viewport.minY, viewport.minZ, viewport.maxZ };
	VK.vkCmdSetViewport(m_Current, 0, 1, &vkViewport);
	const Rect scissor = state.viewport.scissorRects.empty() ? Rect{ 0, int(info.width), 0, int(info.height) } : state.viewport.scissorRects[0];
	const VkRect2D vkScissor{ { scissor.minX, scissor.minY }, { uint32_t(std::max(0, scissor.maxX - scissor.minX)), uint32_t(std::max(0, scissor.maxY - scissor.minY)) } };
	VK.vkCmdSetScissor(m_Current, 0, 1, &vkScissor);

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
	if (!m_Pipeline || m_Pipeline->PushStages() == 0)
	{
		m_Device.Report(MessageSeverity::Error, "setPushConstants without a pipeline that has push constants");
		return;
	}
	VK.vkCmdPushConstants(m_Current, m_Pipeline->Layout(), m_Pipeline->PushStages(), 0, uint32_t(byteSize), data);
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

#undef VK

} // namespace Vorna::RHI::vulkan
