#include "Vorna/Renderer/Texture.h"

#include "Vorna/Core/Application.h"
#include "Vorna/Core/Assert.h"
#include "Vorna/Core/Log.h"
#include "Vorna/RHI/Device.h"
#include "Vorna/Renderer/Image.h"
#include "Vorna/Renderer/RenderCommandBuffer.h"
#include "Vorna/Renderer/RenderThread.h"
#include "Vorna/Renderer/Renderer.h"
#include "Vorna/Renderer/Sampler.h"
#include "Vorna/Renderer/TextureImporter.h"
#include "Vorna/Utilities/FileSystem.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <mutex>

namespace Vorna {

namespace {

constexpr uint32_t MaxTextureSide = 65535;

bool SideInRange(uint32_t side)
{
	return side >= 1 && side <= MaxTextureSide;
}

void VerifySize(uint32_t width, uint32_t height)
{
	VN_CORE_VERIFY(SideInRange(width) && SideInRange(height), "Texture size {}x{}: each side must be 1 to {}", width, height, MaxTextureSide);
}

// Bytes per pixel of a texture's CPU pixel buffer; formats without one give 0.
uint32_t TextureBufferBPP(ImageFormat format)
{
	switch (format)
	{
		case ImageFormat::RED8UN:
		case ImageFormat::RED8UI: return 1;
		case ImageFormat::RED16UI:
		case ImageFormat::RG8: return 2;
		case ImageFormat::RED32F:
		case ImageFormat::RG16F:
		case ImageFormat::RGBA:
		case ImageFormat::B10R11G11UF:
		case ImageFormat::SRGBA: return 4;
		case ImageFormat::RG32F:
		case ImageFormat::RGBA16F: return 8;
		case ImageFormat::RGBA32F: return 16;
		default: return 0;
	}
}

uint64_t TextureBufferSize(const TextureSpecification& specification)
{
	return uint64_t(specification.Width) * specification.Height * TextureBufferBPP(specification.Format);
}

// A texture without pixels becomes a storage image for compute shaders to fill; sRGB images cannot
// be storage images and stay sampled.
ImageUsage EmptyImageUsage(ImageFormat format)
{
	return Utils::IsSRGBFormat(format) ? ImageUsage::Texture : ImageUsage::Storage;
}

std::filesystem::path ErrorTexturePath()
{
	const std::filesystem::path root = FileSystem::TryGetEngineRoot();
	return root.empty() ? std::filesystem::path() : root / "Resources" / "Textures" / "ErrorTexture.png";
}

bool IsRendererThread()
{
	return Application::IsMainThread() || RenderThread::IsCurrentThreadRT();
}

// Records and runs one-shot work on a private command list, at once.
template<typename Record>
void RunOnce(const char* name, Record&& record)
{
	Ref<RenderCommandBuffer> commandBuffer = Ref<RenderCommandBuffer>::Create(1, false, name);
	commandBuffer->RT_Begin();
	record(*commandBuffer->GetActiveCommandList());
	commandBuffer->RT_End();
	commandBuffer->RT_Submit();
}

std::mutex s_TextureCubeRegistryMutex; // guards s_TextureCubeRegistry
std::map<uint64_t, WeakRef<TextureCube>> s_TextureCubeRegistry;

} // namespace

// --- Texture2D ------------------------------------------------------------------------------------

Texture2D::Texture2D(const TextureSpecification& specification, const std::filesystem::path& path)
	: m_Specification(specification), m_Path(path)
{
	if (m_Specification.DebugName.empty())
		m_Specification.DebugName = path.string();
	CreateFromFile(specification, path);
}

Texture2D::Texture2D(const TextureSpecification& specification, Buffer data)
	: m_Specification(specification)
{
	CreateFromBuffer(specification, data);
}

Texture2D::~Texture2D()
{
	m_ImageData.Release();
}

Ref<Texture2D> Texture2D::CreateAndInvalidate(Ref<Texture2D> texture)
{
	texture->Invalidate();
	return texture;
}

bool Texture2D::LoadPixels(const std::filesystem::path& path)
{
	m_ImageData.Release();
	uint32_t width = m_Specification.Width;
	uint32_t height = m_Specification.Height;
	ImageFormat format = m_Specification.Format;
	Buffer pixels = TextureImporter::ToBufferFromFile(path, format, width, height);
	if (pixels && (!SideInRange(width) || !SideInRange(height)))
	{
		VN_CORE_ERROR_TAG("Renderer", "Texture '{}' is {}x{}: each side must be 1 to {}", path.string(), width, height, MaxTextureSide);
		pixels.Release();
	}
	else if (!pixels)
	{
		VN_CORE_ERROR_TAG("Renderer", "Failed to load texture from file: {}", path.string());
	}
	m_UsesErrorTexture = !pixels;
	if (!pixels)
	{
		width = m_Specification.Width;
		height = m_Specification.Height;
		format = m_Specification.Format;
		if (const std::filesystem::path errorTexture = ErrorTexturePath(); !errorTexture.empty())
			pixels = TextureImporter::ToBufferFromFile(errorTexture, format, width, height);
	}
	m_HasLoadedPixels = bool(pixels);
	if (!pixels)
		return false;
	m_ImageData = pixels;
	m_Specification.Width = width;
	m_Specification.Height = height;
	m_Specification.Format = format;
	return true;
}

void Texture2D::MakeImage(const TextureSpecification& specification, ImageUsage usage)
{
	ImageSpecification image;
	image.DebugName = specification.DebugName;
	image.Dimension = RHI::TextureDimension::Texture2D;
	image.Format = m_Specification.Format;
	image.Width = m_Specification.Width;
	image.Height = m_Specification.Height;
	image.Usage = usage;
	image.Transfer = false;
	image.Mips = specification.GenerateMips ? Utils::CalculateMipCount(m_Specification.Width, m_Specification.Height) : 1;
	image.Layers = 1;
	image.CreateSampler = false;
	image.Typeless = m_Specification.Format == ImageFormat::RGBA;
	// The texture's GPU image so far, if any, stays until Invalidate has carried its pixels over.
	m_Image = Image2D::Create(image);
}

void Texture2D::CreateFromFile(const TextureSpecification& specification, const std::filesystem::path& path)
{
	VerifySize(specification.Width, specification.Height);
	VN_CORE_INFO_TAG("Renderer", "loading image {}", path.string());
	LoadPixels(path);
	MakeImage(specification, ImageUsage::Texture);
}

void Texture2D::CreateFromBuffer(const TextureSpecification& specification, Buffer data)
{
	if (m_Specification.Height == 0)
	{
		uint32_t width = 0;
		uint32_t height = 0;
		m_ImageData.Release();
		m_ImageData = TextureImporter::ToBufferFromMemory(data, m_Specification.Format, width, height);
		if (m_ImageData && (!SideInRange(width) || !SideInRange(height)))
		{
			VN_CORE_ERROR_TAG("Renderer", "Encoded texture '{}' is {}x{}: each side must be 1 to {}", m_Specification.DebugName, width, height, MaxTextureSide);
			m_ImageData.Release();
		}
		if (!m_ImageData)
		{
			if (const std::filesystem::path errorTexture = ErrorTexturePath(); !errorTexture.empty())
				m_ImageData = TextureImporter::ToBufferFromFile(errorTexture, m_Specification.Format, width, height);
		}
		VerifySize(width, height);
		m_Specification.Width = width;
		m_Specification.Height = height;
	}
	else
	{
		VerifySize(m_Specification.Width, m_Specification.Height);
		const uint64_t size = TextureBufferSize(m_Specification);
		m_ImageData.Release();
		m_ImageData.Allocate(size);
		if (size != 0)
		{
			// Bytes the caller did not supply stay zero rather than being read past its buffer.
			const uint64_t supplied = data.Data ? std::min(size, data.Size) : 0;
			if (data.Data && data.Size < size)
				VN_CORE_ERROR_TAG("Renderer", "Texture '{}' got {} bytes of {}; the rest is zero", m_Specification.DebugName, data.Size, size);
			if (supplied != 0)
				std::memcpy(m_ImageData.Data, data.Data, supplied);
			std::memset(m_ImageData.Data + supplied, 0, size - supplied);
		}
	}
	const bool storage = specification.Storage && !Utils::IsSRGBFormat(m_Specification.Format);
	MakeImage(specification, storage ? ImageUsage::Storage : ImageUsage::Texture);
}

void Texture2D::ReplaceFromFile(const TextureSpecification& specification, const std::filesystem::path& path)
{
	VerifySize(specification.Width, specification.Height);
	LoadPixels(path);
	MakeImage(specification, ImageUsage::Texture);
	Renderer::Submit([instance = Ref<Texture2D>(this)] { instance->Invalidate(); });
}

void Texture2D::Invalidate()
{
	if (!IsRendererThread())
	{
		Renderer::SubmitTransfer([instance = Ref<Texture2D>(this)] { instance->Invalidate(); });
		return;
	}
	m_Image->Release();
	const uint32_t mipCount = m_Specification.GenerateMips ? Utils::CalculateMipCount(m_Specification.Width, m_Specification.Height) : 1;
	// Without pixels the image's current contents are carried into the new texture.
	const RHI::TextureHandle previous = m_ImageData ? nullptr : m_Image->GetHandle();
	ImageSpecification& image = m_Image->GetSpecification();
	image.Format = m_Specification.Format;
	image.Width = m_Specification.Width;
	image.Height = m_Specification.Height;
	image.Mips = mipCount;
	image.CreateSampler = false;
	image.Transfer = true;
	if (!m_ImageData && !previous)
		image.Usage = EmptyImageUsage(m_Specification.Format);
	m_Image->RT_Invalidate();

	const RHI::TextureHandle current = m_Image->GetHandle();
	if (m_ImageData && current)
		m_Image->SetData(m_ImageData);
	else if (previous && current)
	{
		RunOnce("Texture2D", [&](RHI::ICommandList& list) {
			RHI::TextureSlice region;
			region.width = std::min(previous->getDesc().width, current->getDesc().width);
			region.height = std::min(previous->getDesc().height, current->getDesc().height);
			if (region.width != current->getDesc().width || region.height != current->getDesc().height)
				list.clearTextureFloat(current, { 0, 1, 0, 1 }, {});
			list.copyTexture(current, region, previous, region);
		});
		m_Image->GetImageInfo().ResourceState = uint32_t(RHI::ResourceStates::ShaderResource);
	}

	SamplerSpecification sampler;
	sampler.MaxAnisotropy = 8.0f;
	sampler.AddressMode = m_Specification.SamplerWrap == TextureWrap::Repeat ? RHI::SamplerAddressMode::Wrap : RHI::SamplerAddressMode::Clamp;
	const bool linear = m_Specification.SamplerFilter == TextureFilter::Linear || m_Specification.SamplerFilter == TextureFilter::Smooth;
	sampler.MinFilter = sampler.MagFilter = sampler.MipFilter = linear;
	m_Sampler = Renderer::GetOrCreateSampler(sampler);
	m_Image->GetImageInfo().GpuSampler = m_Sampler->GetSampler();

	if (m_ImageData || previous)
	{
		if (m_Specification.GenerateMips && mipCount >= 2)
		{
			if (current)
				GenerateMips();
			else
				VN_CORE_WARN_TAG("Renderer", "Texture2D::Invalidate - Skipping mip generation for '{}': image handle is invalid", m_Specification.DebugName);
		}
		m_ImageData.Release();
	}
}

void Texture2D::Resize(uint32_t width, uint32_t height)
{
	m_Specification.Width = width;
	m_Specification.Height = height;
	Invalidate();
}

void Texture2D::SetData(Buffer data)
{
	m_Image->SetData(data);
	if (m_Specification.GenerateMips && GetMipLevelCount() >= 2 && m_Image->GetHandle())
		GenerateMips();
}

void Texture2D::Lock()
{
	if (!m_ImageData)
		m_ImageData.Allocate(TextureBufferSize(m_Specification));
}

void Texture2D::Unlock()
{
	SetData(m_ImageData);
}

void Texture2D::CopyToHostBuffer(Buffer& out) const
{
	if (m_Image)
		m_Image->CopyToHostBuffer(out);
}

const void* Texture2D::GetDescriptorInfo() const
{
	return m_Image->GetDescriptorInfo();
}

RHI::TextureHandle Texture2D::GetHandle() const
{
	return m_Image->GetHandle();
}

uint32_t Texture2D::GetMipLevelCount() const
{
	return m_Specification.GenerateMips ? Utils::CalculateMipCount(m_Specification.Width, m_Specification.Height) : 1;
}

glm::uvec2 Texture2D::GetMipSize(uint32_t mip) const
{
	return mip < 32 ? glm::uvec2(m_Specification.Width >> mip, m_Specification.Height >> mip) : glm::uvec2(0, 0);
}

uint64_t Texture2D::GetHash() const
{
	return m_Image ? m_Image->GetHash() : 0;
}

// --- TextureCube ----------------------------------------------------------------------------------

TextureCube::TextureCube(const TextureSpecification& specification, Buffer data)
	: m_Specification(specification)
{
	if (data.Data)
	{
		const uint64_t size = uint64_t(specification.Width) * specification.Height * 4 * 6;
		if (data.Size < size)
			VN_CORE_ERROR_TAG("Renderer", "TextureCube '{}' got {} bytes for six faces of {}; not uploaded", specification.DebugName, data.Size, size);
		else if (size != 0)
		{
			m_LocalStorage.Allocate(size);
			std::memcpy(m_LocalStorage.Data, data.Data, size);
		}
	}
	Invalidate();
}

TextureCube::~TextureCube()
{
	Release();
	m_LocalStorage.Release();
}

size_t TextureCube::GetLiveCubeCount()
{
	std::scoped_lock lock(s_TextureCubeRegistryMutex);
	return s_TextureCubeRegistry.size();
}

void TextureCube::Release()
{
	if (m_Image)
	{
		std::scoped_lock lock(s_TextureCubeRegistryMutex);
		s_TextureCubeRegistry.erase(m_Image->GetHash());
	}
	m_Image = nullptr;
}

void TextureCube::Invalidate()
{
	Release();
	ImageSpecification image;
	image.DebugName = m_Specification.DebugName;
	image.Dimension = RHI::TextureDimension::TextureCube;
	image.Format = m_Specification.Format;
	image.Usage = EmptyImageUsage(m_Specification.Format);
	image.Transfer = false;
	image.Width = m_Specification.Width;
	image.Height = m_Specification.Height;
	image.Mips = m_Specification.GenerateMips ? Utils::CalculateMipCount(m_Specification.Width, m_Specification.Height) : 1;
	image.Layers = 6;
	image.CreateSampler = true;
	m_Image = Image2D::Create(image);
	m_Image->RT_Invalidate();

	if (const uint64_t key = m_Image->GetHash(); key != 0)
	{
		size_t live = 0;
		{
			std::scoped_lock lock(s_TextureCubeRegistryMutex);
			s_TextureCubeRegistry[key] = WeakRef<TextureCube>(this);
			live = s_TextureCubeRegistry.size();
		}
		VN_CORE_WARN_TAG("Renderer", "Creating TextureCube (LIVE REFS={})", live);
	}

	const RHI::TextureHandle texture = m_Image->GetHandle();
	if (!m_LocalStorage || !texture)
		return;
	const uint64_t rowPitch = uint64_t(m_Specification.Width) * Utils::GetImageFormatCopyBPP(m_Specification.Format);
	const uint64_t faceBytes = m_LocalStorage.Size / 6;
	if (rowPitch == 0 || rowPitch * m_Specification.Height > faceBytes)
	{
		VN_CORE_ERROR_TAG("Renderer", "TextureCube '{}' keeps 4-byte pixels that format {} cannot take; not uploaded", m_Specification.DebugName, uint32_t(m_Specification.Format));
		return;
	}
	if (!m_UploadCommandBuffer)
		m_UploadCommandBuffer = Ref<RenderCommandBuffer>::Create(1, false, "TextureCube");
	m_UploadCommandBuffer->RT_Begin();
	for (uint32_t face = 0; face < 6; ++face)
		m_UploadCommandBuffer->GetActiveCommandList()->writeTexture(texture, face, 0, m_LocalStorage.Data + face * faceBytes, size_t(rowPitch), 0);
	m_UploadCommandBuffer->RT_End();
	m_UploadCommandBuffer->RT_Submit();
}

uint64_t TextureCube::GetHostBufferSize(uint32_t mips) const
{
	const uint64_t pixelBytes = Utils::GetImageFormatCopyBPP(m_Specification.Format);
	uint64_t size = 0;
	for (uint32_t mip = 0; mip < mips && mip < 32; ++mip)
		size += uint64_t(std::max(m_Specification.Width >> mip, 1u)) * std::max(m_Specification.Height >> mip, 1u) * pixelBytes;
	return size * 6;
}

void TextureCube::CopyToHostBuffer(Buffer& out) const
{
	out.Release();
	if (!m_Image || !m_Image->GetHandle())
		return;
	const uint32_t mips = m_Image->GetSpecification().Mips;
	Buffer all;
	all.Allocate(GetHostBufferSize(mips));
	uint64_t offset = 0;
	for (uint32_t face = 0; face < 6; ++face)
	{
		for (uint32_t mip = 0; mip < mips; ++mip)
		{
			Buffer level;
			m_Image->CopyToHostBuffer(level, mip, face);
			if (!level || offset + level.Size > all.Size)
			{
				level.Release();
				all.Release();
				return;
			}
			all.Write(level.Data, level.Size, offset);
			offset += level.Size;
			level.Release();
		}
	}
	out = all;
}

bool TextureCube::CopyFromBuffer(const Buffer& data, uint32_t mips)
{
	const RHI::TextureHandle texture = m_Image ? m_Image->GetHandle() : nullptr;
	if (!texture || mips == 0 || mips > m_Image->GetSpecification().Mips || data.Size != GetHostBufferSize(mips))
		return false;
	const uint64_t pixelBytes = Utils::GetImageFormatCopyBPP(m_Specification.Format);
	if (!m_UploadCommandBuffer)
		m_UploadCommandBuffer = Ref<RenderCommandBuffer>::Create(1, false, "TextureCube");
	m_UploadCommandBuffer->RT_Begin();
	uint64_t offset = 0;
	for (uint32_t face = 0; face < 6; ++face)
	{
		for (uint32_t mip = 0; mip < mips; ++mip)
		{
			const uint64_t rowPitch = uint64_t(std::max(m_Specification.Width >> mip, 1u)) * pixelBytes;
			m_UploadCommandBuffer->GetActiveCommandList()->writeTexture(texture, face, mip, data.Data + offset, size_t(rowPitch), 0);
			offset += rowPitch * std::max(m_Specification.Height >> mip, 1u);
		}
	}
	m_UploadCommandBuffer->RT_End();
	m_UploadCommandBuffer->RT_Submit();
	return true;
}

const void* TextureCube::GetDescriptorInfo() const
{
	return m_Image ? m_Image->GetDescriptorInfo() : nullptr;
}

RHI::TextureHandle TextureCube::GetHandle() const
{
	return m_Image ? m_Image->GetHandle() : nullptr;
}

uint32_t TextureCube::GetMipLevelCount() const
{
	return m_Specification.GenerateMips ? Utils::CalculateMipCount(m_Specification.Width, m_Specification.Height) : 1;
}

glm::uvec2 TextureCube::GetMipSize(uint32_t mip) const
{
	return mip < 32 ? glm::uvec2(m_Specification.Width >> mip, m_Specification.Height >> mip) : glm::uvec2(0, 0);
}

uint64_t TextureCube::GetHash() const
{
	return m_Image ? m_Image->GetHash() : 0;
}

} // namespace Vorna
