#include "Vorna/Platform/Vulkan/VulkanHpp.h"
#include "Vorna/RHI/Vulkan/VulkanBackend.h"

#include <fmt/format.h>

#include <algorithm>

namespace Vorna::RHI::vulkan {

namespace {

// The size of the attachment's first mip level; 0 by 0 for an attachment outside its texture.
std::pair<uint32_t, uint32_t> AttachmentExtent(const FramebufferAttachment& attachment)
{
	const TextureDesc& desc = attachment.texture->getDesc();
	const TextureSubresourceSet& range = attachment.subresources;
	if (range.baseMipLevel >= desc.mipLevels || range.baseArraySlice >= desc.arraySize)
		return { 0, 0 };
	if (range.numArraySlices != TextureSubresourceSet::AllArraySlices && range.baseArraySlice + range.numArraySlices > desc.arraySize)
		return { 0, 0 };
	return { std::max(1u, desc.width >> range.baseMipLevel), std::max(1u, desc.height >> range.baseMipLevel) };
}

// Attachments render to one mip level.
TextureSubresourceSet AttachmentRange(const FramebufferAttachment& attachment)
{
	TextureSubresourceSet range = attachment.subresources;
	range.numMipLevels = 1;
	return range;
}

} // namespace

Framebuffer::Framebuffer(const FramebufferDesc& desc, const FramebufferInfo& info, std::vector<VkImageView> colorViews, VkImageView depthView)
	: m_Desc(desc), m_Info(info), m_ColorViews(std::move(colorViews)), m_DepthView(depthView)
{
	for (uint32_t index = 0; index < desc.colorAttachmentCount; ++index)
		m_Textures.emplace_back(desc.colorAttachments[index].texture);
	if (desc.depthAttachment.texture)
		m_Textures.emplace_back(desc.depthAttachment.texture);
}

FramebufferHandle Device::createFramebuffer(const FramebufferDesc& desc)
{
	FramebufferInfo info;
	std::vector<VkImageView> colorViews;
	VkImageView depthView = VK_NULL_HANDLE;
	bool sized = false;
	auto fits = [&](const FramebufferAttachment& attachment, const char* what, uint32_t index) {
		const auto [width, height] = AttachmentExtent(attachment);
		if (width == 0)
		{
			Report(MessageSeverity::Error, fmt::format("Framebuffer {} attachment {} addresses a level or layer outside texture '{}'", what, index, attachment.texture->getDesc().debugName));
			return false;
		}
		if (sized && (width != info.width || height != info.height))
		{
			Report(MessageSeverity::Error, fmt::format("Framebuffer {} attachment {} is {}x{}, the others {}x{}", what, index, width, height, info.width, info.height));
			return false;
		}
		info.width = width;
		info.height = height;
		info.sampleCount = attachment.texture->getDesc().sampleCount;
		sized = true;
		return true;
	};

	if (desc.colorAttachmentCount > 8)
	{
		Report(MessageSeverity::Error, "A framebuffer has at most 8 colour attachments");
		return nullptr;
	}
	for (uint32_t index = 0; index < desc.colorAttachmentCount; ++index)
	{
		const FramebufferAttachment& attachment = desc.colorAttachments[index];
		if (!attachment.texture)
		{
			Report(MessageSeverity::Error, fmt::format("Framebuffer colour attachment {} has no texture", index));
			return nullptr;
		}
		const Format format = attachment.format != Format::UNKNOWN ? attachment.format : attachment.texture->getDesc().format;
		if (IsDepthFormat(format) || !fits(attachment, "colour", index))
		{
			if (IsDepthFormat(format))
				Report(MessageSeverity::Error, fmt::format("Framebuffer colour attachment {} has a depth format", index));
			return nullptr;
		}
		info.colorFormats[info.colorFormatCount++] = format;
		// A texture of someone else's image (a swap-chain image) has its views made by its owner.
		auto* texture = static_cast<Texture*>(attachment.texture);
		colorViews.push_back(texture->m_Memory ? texture->GetView(format, AttachmentRange(attachment), TextureDimension::Texture2D, false) : VK_NULL_HANDLE);
	}
	if (const FramebufferAttachment& attachment = desc.depthAttachment; attachment.texture)
	{
		const Format format = attachment.format != Format::UNKNOWN ? attachment.format : attachment.texture->getDesc().format;
		if (!IsDepthFormat(format))
		{
			Report(MessageSeverity::Error, fmt::format("Framebuffer depth attachment '{}' has no depth format", attachment.texture->getDesc().debugName));
			return nullptr;
		}
		if (!fits(attachment, "depth", 0))
			return nullptr;
		info.depthFormat = format;
		depthView = static_cast<Texture*>(attachment.texture)->GetView(format, AttachmentRange(attachment), TextureDimension::Texture2D, false);
	}
	return FramebufferHandle(new Framebuffer(desc, info, std::move(colorViews), depthView));
}

} // namespace Vorna::RHI::vulkan
