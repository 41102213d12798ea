#pragma once

#include "Vorna/Core/Buffer.h"
#include "Vorna/Core/Ref.h"
#include "Vorna/RHI/Resources.h"
#include "Vorna/RHI/Sampler.h"
#include "Vorna/Renderer/ImageFormat.h"
#include "Vorna/Renderer/RendererResource.h"

#include <glm/vec2.hpp>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace Vorna {

class RenderCommandBuffer;

struct ImageSpecification
{
	std::string DebugName; // names the GPU texture
	// Texture2D, Texture2DArray or TextureCube; a 2D image of several layers becomes an array.
	RHI::TextureDimension Dimension = RHI::TextureDimension::Texture2D;
	ImageFormat Format = ImageFormat::RGBA;
	ImageUsage Usage = ImageUsage::Texture;
	bool Transfer = false; // required for SetData
	uint32_t Width = 1;    // pixels, non-zero
	uint32_t Height = 1;   // pixels, non-zero
	uint32_t Mips = 1;
	uint32_t Layers = 1;
	bool CreateSampler = true; // the image makes a sampler of its own
	bool Typeless = false;     // views may reinterpret the format
};

// What a shader binding of an image or a view reads.
struct ImageInfo
{
	RHI::TextureHandle GpuTexture; // null until created
	RHI::TextureSubresourceSet Subresources = RHI::AllSubresources;
	RHI::SamplerHandle GpuSampler; // the image's own sampler or a texture's shared one
	uint32_t ResourceState = 0;    // RHI::ResourceStates bits; ShaderResource after an upload
	RHI::TextureDimension Dimension = RHI::TextureDimension::Unknown;
};

// A GPU image: see Image2D, its one implementation.
class Image : public RendererResource
{
public:
	virtual void Resize(const glm::uvec2& size) = 0;
	virtual void Resize(uint32_t width, uint32_t height) = 0;
	virtual void Invalidate() = 0;
	virtual void Release() = 0;
	virtual RHI::TextureHandle GetHandle() const = 0;
	virtual uint32_t GetWidth() const = 0;
	virtual uint32_t GetHeight() const = 0;
	virtual glm::uvec2 GetSize() const = 0;
	virtual bool HasMips() const = 0;
	virtual float GetAspectRatio() const = 0;
	virtual ImageSpecification& GetSpecification() = 0;
	virtual const ImageSpecification& GetSpecification() const = 0;
	virtual Buffer GetBuffer() const = 0;
	virtual Buffer& GetBuffer() = 0;
	virtual uint64_t GetGPUMemoryUsage() const = 0;
	virtual void CreatePerLayerImageViews() = 0;
	virtual uint64_t GetHash() const = 0;
	virtual void SetData(Buffer data) = 0;
	virtual void CopyToHostBuffer(Buffer& out) const = 0;
	virtual RHI::TextureSubresourceSet GetLayerImageView(uint32_t layer) = 0;
};

// One GPU texture (2D, 2D array or cube) with an optional sampler of its own, single-layer and
// single-mip ranges, upload of mip 0 and its read-back. Constructing allocates nothing on the GPU;
// Invalidate does, on the main thread or the render thread only.
class Image2D : public Image
{
public:
	// Width and height must be non-zero (fatal otherwise).
	explicit Image2D(const ImageSpecification& specification);
	~Image2D() override;

	static Ref<Image2D> Create(const ImageSpecification& specification) { return Ref<Image2D>::Create(specification); }

	// Stores the size and re-creates the GPU texture; mips, layers and format stay.
	void Resize(const glm::uvec2& size) override { Resize(size.x, size.y); }
	void Resize(uint32_t width, uint32_t height) override;
	void Invalidate() override { RT_Invalidate(); }
	// (Re)creates the GPU texture and, when asked for, the image's sampler. A texture the device
	// refuses is logged; the image then has no texture. Main or render thread (fatal otherwise).
	void RT_Invalidate();
	// No effect: GPU objects go when their handles are replaced or the image is destroyed.
	void Release() override {}

	RHI::TextureHandle GetHandle() const override { return m_Info.GpuTexture; }
	uint32_t GetWidth() const override { return m_Specification.Width; }
	uint32_t GetHeight() const override { return m_Specification.Height; }
	glm::uvec2 GetSize() const override { return { m_Specification.Width, m_Specification.Height }; }
	bool HasMips() const override { return m_Specification.Mips > 1; }
	float GetAspectRatio() const override { return float(m_Specification.Width) / float(m_Specification.Height); }
	ImageSpecification& GetSpecification() override { return m_Specification; }
	const ImageSpecification& GetSpecification() const override { return m_Specification; }
	Buffer GetBuffer() const override { return m_ImageData; }
	Buffer& GetBuffer() override { return m_ImageData; }
	uint64_t GetGPUMemoryUsage() const override { return m_GPUAllocationSize; }
	// The address of the GPU texture object; 0 without one.
	uint64_t GetHash() const override { return reinterpret_cast<uint64_t>(m_Info.GpuTexture.Get()); }
	const void* GetDescriptorInfo() const override { return &m_Info; }
	ImageInfo& GetImageInfo() { return m_Info; }

	// Uploads mip 0 of slice 0 (Height rows of Width pixels) and waits for nothing. Needs Transfer
	// (fatal otherwise); a buffer smaller than the image is reported and nothing is uploaded.
	void SetData(Buffer data) override;
	// Reads mip 0 of slice 0 into `out` (tightly packed rows; depth images give their 4-byte depth);
	// waits for the copy. `out` is left empty when the image has no GPU texture.
	void CopyToHostBuffer(Buffer& out) const override;
	// The same for one mip level of one array slice (a cube face): rows of the level's size.
	void CopyToHostBuffer(Buffer& out, uint32_t mip, uint32_t layer) const;

	// The level whose size best matches the request: 0 when it exceeds half the image on either
	// side, else the difference of the log2 of the smaller sides (a side of 0 counting as -1).
	uint32_t GetClosestMipLevel(uint32_t width, uint32_t height) const;
	// The size of a level, halved per level without a lower bound of 1.
	glm::uvec2 GetMipLevelSize(int32_t mip) const;

	// One range per layer (every mip of that layer): now, with a render command keeping the image
	// alive until the render thread ran it.
	void CreatePerLayerImageViews() override;
	void RT_CreatePerLayerImageViews();
	void RT_CreatePerSpecificLayerImageViews(const std::vector<uint32_t>& layers);
	// The range of one layer; the layer must be below the layer count (fatal otherwise).
	RHI::TextureSubresourceSet GetLayerImageView(uint32_t layer) override;
	// The range of one mip level of slice 0, cached on first use.
	RHI::TextureSubresourceSet GetMipImageView(uint32_t mip);

private:
	Ref<RenderCommandBuffer> MakeCommandBuffer() const;

	ImageSpecification m_Specification;
	Buffer m_ImageData; // only GetBuffer touches it
	ImageInfo m_Info;
	uint64_t m_GPUAllocationSize = 0;
	mutable Ref<RenderCommandBuffer> m_CommandBuffer; // the read-back one, kept once made
	std::vector<RHI::TextureSubresourceSet> m_PerLayerImageViews;
	std::map<uint32_t, RHI::TextureSubresourceSet> m_PerMipImageViews;
};

} // namespace Vorna
