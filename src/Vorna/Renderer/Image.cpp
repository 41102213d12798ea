#include "Vorna/Renderer/Image.h"

#include "Vorna/Core/Application.h"
#include "Vorna/Core/Assert.h"
#include "Vorna/Core/Log.h"
#include "Vorna/RHI/Device.h"
#include "Vorna/Renderer/GraphicsDevice.h"
#include "Vorna/Renderer/RenderCommandBuffer.h"
#include "Vorna/Renderer/RenderThread.h"
#include "Vorna/Renderer/Renderer.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace Vorna {

namespace {

RHI::ResourceStates InitialStateOf(ImageUsage usage, ImageFormat format)
{
	switch (usage)
	{
		case ImageUsage::Texture: return RHI::ResourceStates::ShaderResource;
		case ImageUsage::Attachment: return Utils::IsDepthFormat(format) ? RHI::ResourceStates::DepthWrite : RHI::ResourceStates::RenderTarget;
		case ImageUsage::Storage: return Utils::IsDepthFormat(format) ? RHI::ResourceStates::DepthWrite : RHI::ResourceStates::UnorderedAccess;
		case ImageUsage::None: break;
	}
	return RHI::ResourceStates::Unknown;
}

int32_t FloorLog2(uint32_t value)
{
	return int32_t(std::bit_width(value)) - 1; // -1 for 0
}

} // namespace

Image2D::Image2D(const ImageSpecification& specification)
	: m_Specification(specification)
{
	VN_CORE_VERIFY(m_Specification.Width > 0 && m_Specification.Height > 0);
}

Image2D::~Image2D()
{
	m_ImageData.Release();
}

void Image2D::Resize(uint32_t width, uint32_t height)
{
	m_Specification.Width = width;
	m_Specification.Height = height;
	Invalidate();
}

void Image2D::RT_Invalidate()
{
	VN_CORE_VERIFY(Application::IsMainThread() || RenderThread::IsCurrentThreadRT(), "Image2D::RT_Invalidate called on non-renderer owning thread!");
	VN_CORE_VERIFY(m_Specification.Width > 0 && m_Specification.Height > 0);
	RHI::IDevice* device = Utils::GetGraphicsDevice();
	VN_CORE_VERIFY(device != nullptr, "Image '{}' needs a graphics device", m_Specification.DebugName);
	Release();

	if (m_Specification.Layers > 1 && m_Specification.Dimension == RHI::TextureDimension::Texture2D)
		m_Specification.Dimension = RHI::TextureDimension::Texture2DArray;

	const ImageFormat format = m_Specification.Format;
	RHI::TextureDesc desc;
	desc.width = m_Specification.Width;
	desc.height = m_Specification.Height;
	desc.arraySize = m_Specification.Layers;
	desc.mipLevels = m_Specification.Mips;
	desc.format = Utils::ImageFormatToRHIFormat(format);
	desc.dimension = m_Specification.Dimension;
	desc.debugName = m_Specification.DebugName;
	desc.isShaderResource = true;
	desc.isRenderTarget = m_Specification.Usage == ImageUsage::Attachment;
	desc.isUAV = m_Specification.Usage == ImageUsage::Storage;
	desc.isTypeless = m_Specification.Typeless;
	desc.initialState = InitialStateOf(m_Specification.Usage, format);
	desc.keepInitialState = m_Specification.Usage != ImageUsage::None;

	// Depth and sRGB images cannot be storage images; every other colour image may be bound as one.
	const bool storage = m_Specification.Usage == ImageUsage::Storage;
	VN_CORE_VERIFY(!(storage && Utils::IsDepthFormat(format)));
	VN_CORE_VERIFY(!(storage && Utils::IsSRGBFormat(format)));
	if (!Utils::IsDepthFormat(format) && !Utils::IsSRGBFormat(format))
		desc.isUAV = true;

	m_Info.GpuTexture = device->createTexture(desc);
	if (!m_Info.GpuTexture)
	{
		VN_CORE_ERROR_TAG("Renderer", "Image2D::RT_Invalidate - Failed to create GPU texture '{}'  ({}x{}, format {})", m_Specification.DebugName, m_Specification.Width,
			m_Specification.Height, uint32_t(format));
		return;
	}

	if (m_Specification.CreateSampler)
	{
		// Integer texels cannot be filtered, and not every device filters its depth formats (lavapipe
		// does not): those take the nearest texel.
		const bool linear = !Utils::IsIntegerFormat(format) && (!Utils::IsDepthFormat(format) || Utils::CanFilterLinearly(desc.format));
		RHI::SamplerDesc sampler;
		sampler.borderColor = { 1.0f, 1.0f, 1.0f, 1.0f };
		sampler.maxAnisotropy = 1.0f;
		sampler.minFilter = sampler.magFilter = sampler.mipFilter = linear;
		m_Info.GpuSampler = device->createSampler(sampler);
	}
	m_Info.Dimension = desc.dimension;
}

Ref<RenderCommandBuffer> Image2D::MakeCommandBuffer() const
{
	return Ref<RenderCommandBuffer>::Create(1, false, "Image2D");
}

void Image2D::SetData(Buffer data)
{
	VN_CORE_VERIFY(m_Specification.Transfer, "Image must be created with ImageSpecification::Transfer enabled!");
	if (!data.Data)
		return;
	const uint64_t rowPitch = uint64_t(m_Specification.Width) * Utils::GetImageFormatCopyBPP(m_Specification.Format);
	const uint64_t needed = rowPitch * m_Specification.Height;
	if (!m_Info.GpuTexture || needed == 0)
	{
		VN_CORE_ERROR_TAG("Renderer", "Image2D::SetData - image '{}' has no GPU texture to upload to", m_Specification.DebugName);
		return;
	}
	if (data.Size < needed)
	{
		VN_CORE_ERROR_TAG("Renderer", "Image2D::SetData - {} bytes for image '{}' of {}x{} that needs {}; nothing uploaded", data.Size, m_Specification.DebugName,
			m_Specification.Width, m_Specification.Height, needed);
		return;
	}

	Ref<RenderCommandBuffer> commandBuffer = MakeCommandBuffer();
	commandBuffer->RT_Begin();
	commandBuffer->GetActiveCommandList()->writeTexture(m_Info.GpuTexture, 0, 0, data.Data, size_t(rowPitch), 0);
	commandBuffer->RT_End();
	commandBuffer->RT_Submit();
	m_Info.ResourceState = uint32_t(RHI::ResourceStates::ShaderResource);
}

void Image2D::CopyToHostBuffer(Buffer& out) const
{
	CopyToHostBuffer(out, 0, 0);
}

void Image2D::CopyToHostBuffer(Buffer& out, uint32_t mip, uint32_t layer) const
{
	out.Release();
	RHI::IDevice* device = Utils::GetGraphicsDevice();
	const uint32_t pixelBytes = Utils::GetImageFormatCopyBPP(m_Specification.Format);
	if (!device || !m_Info.GpuTexture || pixelBytes == 0)
	{
		VN_CORE_ERROR_TAG("Renderer", "Image2D::CopyToHostBuffer - image '{}' has no GPU texture to read", m_Specification.DebugName);
		return;
	}
	const uint32_t width = mip < 32 ? std::max(m_Specification.Width >> mip, 1u) : 0;
	const uint32_t height = mip < 32 ? std::max(m_Specification.Height >> mip, 1u) : 0;
	VN_CORE_VERIFY(mip < m_Specification.Mips && layer < m_Specification.Layers, "Image '{}' has no mip {} of layer {}", m_Specification.DebugName, mip, layer);
	if (!m_CommandBuffer)
		m_CommandBuffer = MakeCommandBuffer();

	RHI::TextureDesc desc;
	desc.width = width;
	desc.height = height;
	desc.format = Utils::ImageFormatToRHIFormat(m_Specification.Format);
	RHI::StagingTextureHandle staging = device->createStagingTexture(desc, RHI::CpuAccessMode::Read);
	if (!staging)
		return;
	RHI::TextureSlice source;
	source.mipLevel = mip;
	source.arraySlice = layer;
	m_CommandBuffer->RT_Begin();
	m_CommandBuffer->GetActiveCommandList()->copyTexture(staging, {}, m_Info.GpuTexture, source);
	m_CommandBuffer->RT_End();
	m_CommandBuffer->RT_Submit();

	// Rows are copied one by one: the staging texture's rows may be padded.
	const uint64_t rowBytes = uint64_t(width) * pixelBytes;
	size_t rowPitch = 0;
	const auto* mapped = static_cast<const byte*>(device->mapStagingTexture(staging, {}, RHI::CpuAccessMode::Read, &rowPitch));
	if (!mapped || rowPitch < rowBytes)
	{
		VN_CORE_ERROR_TAG("Renderer", "Image2D::CopyToHostBuffer - could not map the read-back of image '{}'", m_Specification.DebugName);
		if (mapped)
			device->unmapStagingTexture(staging);
		return;
	}
	out.Allocate(rowBytes * height);
	for (uint32_t row = 0; row < height; ++row)
		std::memcpy(out.Data + row * rowBytes, mapped + row * rowPitch, rowBytes);
	device->unmapStagingTexture(staging);
}

uint32_t Image2D::GetClosestMipLevel(uint32_t width, uint32_t height) const
{
	if (width > m_Specification.Width / 2 || height > m_Specification.Height / 2)
		return 0;
	const int32_t image = FloorLog2(std::min(m_Specification.Width, m_Specification.Height));
	const int32_t requested = FloorLog2(std::min(width, height));
	return uint32_t(image - requested);
}

glm::uvec2 Image2D::GetMipLevelSize(int32_t mip) const
{
	if (mip < 0 || mip >= 32)
		return { 0, 0 };
	return { m_Specification.Width >> mip, m_Specification.Height >> mip };
}

void Image2D::CreatePerLayerImageViews()
{
	RT_CreatePerLayerImageViews();
	Renderer::Submit([instance = Ref<Image2D>(this)] {});
}

void Image2D::RT_CreatePerLayerImageViews()
{
	m_PerLayerImageViews.resize(m_Specification.Layers);
	for (uint32_t layer = 0; layer < m_Specification.Layers; ++layer)
		m_PerLayerImageViews[layer] = { 0, m_Specification.Mips, layer, 1 };
}

void Image2D::RT_CreatePerSpecificLayerImageViews(const std::vector<uint32_t>& layers)
{
	if (m_PerLayerImageViews.empty())
		m_PerLayerImageViews.resize(m_Specification.Layers, RHI::TextureSubresourceSet{});
	for (uint32_t layer : layers)
	{
		VN_CORE_VERIFY(layer < m_PerLayerImageViews.size(), "Layer {} of image '{}' with {} layers", layer, m_Specification.DebugName, m_PerLayerImageViews.size());
		m_PerLayerImageViews[layer] = { 0, m_Specification.Mips, layer, 1 };
	}
}

RHI::TextureSubresourceSet Image2D::GetLayerImageView(uint32_t layer)
{
	VN_CORE_VERIFY(layer < m_PerLayerImageViews.size(), "Layer {} of image '{}' has no view", layer, m_Specification.DebugName);
	return m_PerLayerImageViews[layer];
}

RHI::TextureSubresourceSet Image2D::GetMipImageView(uint32_t mip)
{
	auto [it, inserted] = m_PerMipImageViews.try_emplace(mip, RHI::TextureSubresourceSet{ mip, 1, 0, 1 });
	return it->second;
}

} // namespace Vorna
