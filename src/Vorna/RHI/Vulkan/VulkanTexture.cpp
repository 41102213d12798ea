#include "Vorna/Platform/Vulkan/VulkanHpp.h"
#include "Vorna/RHI/Vulkan/VulkanBackend.h"
#include "Vorna/RHI/Vulkan/VulkanUtils.h"

#include <fmt/format.h>

#include <algorithm>

namespace Vorna::RHI::vulkan {

#define VK VULKAN_HPP_DEFAULT_DISPATCHER

namespace {

bool IsSRGBFormat(Format format)
{
	return format == Format::SRGBA8_UNORM || format == Format::SBGRA8_UNORM;
}

bool HasStencil(Format format)
{
	return format == Format::D24S8 || format == Format::D32S8;
}

VkImageViewType ViewTypeOf(TextureDimension dimension, uint32_t sliceCount)
{
	switch (dimension)
	{
		case TextureDimension::TextureCube: return sliceCount == 6 ? VK_IMAGE_VIEW_TYPE_CUBE : VK_IMAGE_VIEW_TYPE_2D_ARRAY;
		case TextureDimension::Texture2DArray: return VK_IMAGE_VIEW_TYPE_2D_ARRAY;
		default: return sliceCount > 1 ? VK_IMAGE_VIEW_TYPE_2D_ARRAY : VK_IMAGE_VIEW_TYPE_2D;
	}
}

} // namespace

VkImageAspectFlags Texture::BarrierAspect() const
{
	if (!IsDepthFormat(m_Desc.format))
		return VK_IMAGE_ASPECT_COLOR_BIT;
	return HasStencil(m_Desc.format) ? VK_IMAGE_ASPECT_DEPTH_BIT | VK_IMAGE_ASPECT_STENCIL_BIT : VK_IMAGE_ASPECT_DEPTH_BIT;
}

TextureHandle Device::createTexture(const TextureDesc& desc)
{
	const VkFormat format = convertFormat(desc.format);
	if (format == VK_FORMAT_UNDEFINED)
	{
		Report(MessageSeverity::Error, fmt::format("Texture '{}' has no supported format", desc.debugName));
		return nullptr;
	}
	const bool depth = IsDepthFormat(desc.format);
	if (desc.width == 0 || desc.height == 0 || desc.mipLevels == 0 || desc.arraySize == 0)
	{
		Report(MessageSeverity::Error, fmt::format("Texture '{}' has an empty extent ({}x{}, {} mips, {} slices)", desc.debugName, desc.width, desc.height, desc.mipLevels, desc.arraySize));
		return nullptr;
	}
	if (desc.dimension == TextureDimension::TextureCube && desc.arraySize % 6 != 0)
	{
		Report(MessageSeverity::Error, fmt::format("Cube texture '{}' needs a multiple of 6 slices, not {}", desc.debugName, desc.arraySize));
		return nullptr;
	}
	if (desc.isUAV && (depth || IsSRGBFormat(desc.format)))
	{
		Report(MessageSeverity::Error, fmt::format("Texture '{}' cannot be a storage image in its format", desc.debugName));
		return nullptr;
	}

	VkImageCreateInfo createInfo{ VK_STRUCTURE_TYPE_IMAGE_CREATE_INFO };
	createInfo.imageType = VK_IMAGE_TYPE_2D;
	createInfo.format = format;
	createInfo.extent = { desc.width, desc.height, 1 };
	createInfo.mipLevels = desc.mipLevels;
	createInfo.arrayLayers = desc.arraySize;
	createInfo.samples = VkSampleCountFlagBits(desc.sampleCount);
	createInfo.tiling = VK_IMAGE_TILING_OPTIMAL;
	createInfo.usage = VK_IMAGE_USAGE_TRANSFER_SRC_BIT | VK_IMAGE_USAGE_TRANSFER_DST_BIT;
	if (desc.isShaderResource)
		createInfo.usage |= VK_IMAGE_USAGE_SAMPLED_BIT;
	if (desc.isRenderTarget)
		createInfo.usage |= depth ? VK_IMAGE_USAGE_DEPTH_STENCIL_ATTACHMENT_BIT : VK_IMAGE_USAGE_COLOR_ATTACHMENT_BIT;
	if (desc.isUAV)
		createInfo.usage |= VK_IMAGE_USAGE_STORAGE_BIT;
	if (desc.dimension == TextureDimension::TextureCube)
		createInfo.flags |= VK_IMAGE_CREATE_CUBE_COMPATIBLE_BIT;
	if (desc.isTypeless)
		createInfo.flags |= VK_IMAGE_CREATE_MUTABLE_FORMAT_BIT | VK_IMAGE_CREATE_EXTENDED_USAGE_BIT;
	createInfo.initialLayout = VK_IMAGE_LAYOUT_UNDEFINED;

	VkImage image = VK_NULL_HANDLE;
	if (const VkResult result = VK.vkCreateImage(m_Desc.device, &createInfo, nullptr, &image); result != VK_SUCCESS)
	{
		Report(MessageSeverity::Error, fmt::format("Creating texture '{}' failed: {}", desc.debugName, resultToString(result)));
		return nullptr;
	}
	VkMemoryRequirements requirements{};
	VK.vkGetImageMemoryRequirements(m_Desc.device, image, &requirements);
	VkDeviceMemory memory = VK_NULL_HANDLE;
	if (!AllocateMemory(requirements, VK_MEMORY_PROPERTY_DEVICE_LOCAL_BIT, memory))
	{
		VK.vkDestroyImage(m_Desc.device, image, nullptr);
		return nullptr;
	}
	VK.vkBindImageMemory(m_Desc.device, image, memory, 0);
	return TextureHandle(new Texture(*this, desc, image, memory, requirements.size));
}

VkImageView Texture::GetView(Format format, TextureSubresourceSet subresources, TextureDimension dimension, bool storage)
{
	if (format == Format::UNKNOWN)
		format = m_Desc.format;
	if (dimension == TextureDimension::Unknown)
		dimension = m_Desc.dimension;
	const uint32_t mipCount = subresources.numMipLevels == TextureSubresourceSet::AllMipLevels ? m_Desc.mipLevels - subresources.baseMipLevel : subresources.numMipLevels;
	const uint32_t sliceCount =
		subresources.numArraySlices == TextureSubresourceSet::AllArraySlices ? m_Desc.arraySize - subresources.baseArraySlice : subresources.numArraySlices;
	const ViewKey key{ format, dimension, storage, subresources.baseMipLevel, mipCount, subresources.baseArraySlice, sliceCount };

	std::scoped_lock lock(m_ViewMutex);
	for (const auto& [existing, view] : m_Views)
	{
		if (existing == key)
			return view;
	}

	VkImageViewCreateInfo createInfo{ VK_STRUCTURE_TYPE_IMAGE_VIEW_CREATE_INFO };
	createInfo.image = m_Image;
	// A storage view of six cube faces is a cube view when asked for (imageCube in the shader).
	createInfo.viewType = storage && dimension != TextureDimension::TextureCube ? (sliceCount > 1 ? VK_IMAGE_VIEW_TYPE_2D_ARRAY : VK_IMAGE_VIEW_TYPE_2D) : ViewTypeOf(dimension, sliceCount);
	createInfo.format = convertFormat(format);
	// A sampled depth-stencil view reads depth.
	createInfo.subresourceRange = { IsDepthFormat(format) ? VkImageAspectFlags(VK_IMAGE_ASPECT_DEPTH_BIT) : VkImageAspectFlags(VK_IMAGE_ASPECT_COLOR_BIT), key.BaseMip, mipCount, key.BaseSlice, sliceCount };

	// A storage image viewed for sampling (or in an sRGB format, which cannot be stored to) must
	// leave storage out of the view's usage; the image's other usages stay.
	VkImageViewUsageCreateInfo usage{ VK_STRUCTURE_TYPE_IMAGE_VIEW_USAGE_CREATE_INFO };
	if (m_Desc.isUAV && !storage)
	{
		usage.usage = VK_IMAGE_USAGE_TRANSFER_SRC_BIT | VK_IMAGE_USAGE_TRANSFER_DST_BIT;
		if (m_Desc.isShaderResource)
			usage.usage |= VK_IMAGE_USAGE_SAMPLED_BIT;
		if (m_Desc.isRenderTarget)
			usage.usage |= VK_IMAGE_USAGE_COLOR_ATTACHMENT_BIT;
		createInfo.pNext = &usage;
	}

	VkImageView view = VK_NULL_HANDLE;
	if (const VkResult result = VK.vkCreateImageView(m_Device.Handle(), &createInfo, nullptr, &view); result != VK_SUCCESS)
	{
		m_Device.Report(MessageSeverity::Error, fmt::format("Creating a view of texture '{}' failed: {}", m_Desc.debugName, resultToString(result)));
		return VK_NULL_HANDLE;
	}
	m_Views.emplace_back(key, view);
	return view;
}

void Texture::DestroyViews()
{
	for (const auto& [key, view] : m_Views)
		VK.vkDestroyImageView(m_Device.Handle(), view, nullptr);
	m_Views.clear();
}

void CommandList::copyTexture(ITexture* destination, const TextureSlice& destinationSlice, ITexture* source, const TextureSlice& sourceSlice)
{
	auto& target = *static_cast<Texture*>(destination);
	auto& from = *static_cast<Texture*>(source);
	// Colour formats of one texel size copy bit for bit; depth formats only into their own format.
	const bool depth = IsDepthFormat(target.m_Desc.format) || IsDepthFormat(from.m_Desc.format);
	if (depth ? target.m_Desc.format != from.m_Desc.format : BytesPerTexel(target.m_Desc.format) != BytesPerTexel(from.m_Desc.format))
	{
		m_Device.Report(MessageSeverity::Error, fmt::format("Cannot copy texture '{}' into '{}': their formats differ in size or kind", from.m_Desc.debugName, target.m_Desc.debugName));
		return;
	}
	auto extent = [](const Texture& texture, const TextureSlice& slice) {
		const uint32_t mipWidth = std::max(1u, texture.m_Desc.width >> slice.mipLevel);
		const uint32_t mipHeight = std::max(1u, texture.m_Desc.height >> slice.mipLevel);
		return std::pair{ slice.width == uint32_t(-1) ? mipWidth - std::min(mipWidth, slice.x) : slice.width,
			slice.height == uint32_t(-1) ? mipHeight - std::min(mipHeight, slice.y) : slice.height };
	};
	const auto [width, height] = extent(from, sourceSlice);
	const auto [targetWidth, targetHeight] = extent(target, destinationSlice);
	if (width == 0 || height == 0 || width > targetWidth || height > targetHeight || sourceSlice.mipLevel >= from.m_Desc.mipLevels
		|| destinationSlice.mipLevel >= target.m_Desc.mipLevels || sourceSlice.arraySlice >= from.m_Desc.arraySize || destinationSlice.arraySlice >= target.m_Desc.arraySize)
	{
		m_Device.Report(MessageSeverity::Error, fmt::format("Copy from texture '{}' into '{}' is outside one of them", from.m_Desc.debugName, target.m_Desc.debugName));
		return;
	}

	RequireState(from, { sourceSlice.mipLevel, 1, sourceSlice.arraySlice, 1 }, ResourceStates::CopySource);
	RequireState(target, { destinationSlice.mipLevel, 1, destinationSlice.arraySlice, 1 }, ResourceStates::CopyDest);
	EndRendering();
	commitBarriers();
	VkImageCopy region{};
	region.srcSubresource = { CopyAspectOf(from.m_Desc.format), sourceSlice.mipLevel, sourceSlice.arraySlice, 1 };
	region.srcOffset = { int32_t(sourceSlice.x), int32_t(sourceSlice.y), 0 };
	region.dstSubresource = { CopyAspectOf(target.m_Desc.format), destinationSlice.mipLevel, destinationSlice.arraySlice, 1 };
	region.dstOffset = { int32_t(destinationSlice.x), int32_t(destinationSlice.y), 0 };
	region.extent = { width, height, 1 };
	VK.vkCmdCopyImage(m_Current, from.m_Image, VK_IMAGE_LAYOUT_TRANSFER_SRC_OPTIMAL, target.m_Image, VK_IMAGE_LAYOUT_TRANSFER_DST_OPTIMAL, 1, &region);
}

#undef VK

} // namespace Vorna::RHI::vulkan
