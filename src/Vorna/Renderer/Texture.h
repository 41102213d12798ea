#pragma once

#include "Vorna/Core/Buffer.h"
#include "Vorna/Core/Ref.h"
#include "Vorna/RHI/Resources.h"
#include "Vorna/Renderer/Image.h"
#include "Vorna/Renderer/ImageFormat.h"
#include "Vorna/Renderer/RenderCommandBuffer.h"
#include "Vorna/Renderer/RendererResource.h"
#include "Vorna/Renderer/Sampler.h"

#include <glm/vec2.hpp>

#include <cstdint>
#include <filesystem>
#include <string>

namespace Vorna {

enum class TextureWrap : uint32_t
{
	None = 0,
	Clamp = 1,
	Repeat = 2 // the only repeating mode; the others clamp to the edge
};

enum class TextureFilter : uint32_t
{
	None = 0,
	Linear = 1,
	Nearest = 2,
	Smooth = 3 // Linear and Smooth filter linearly, None and Nearest take the nearest texel
};

enum class TextureType : uint32_t
{
	None = 0,
	Texture2D = 1,
	TextureCube = 2
};

struct TextureSpecification
{
	// For files and encoded bytes a request: SRGB or SRGBA decodes as sRGB.
	ImageFormat Format = ImageFormat::RGBA;
	uint32_t Width = 1;  // pixels; 1 to 65535
	uint32_t Height = 1; // pixels; 0 tells CreateFromBuffer that the bytes are an encoded image file
	TextureWrap SamplerWrap = TextureWrap::Repeat;
	TextureFilter SamplerFilter = TextureFilter::Linear;
	bool GenerateMips = true; // the full chain, generated after each upload
	bool Storage = false;     // a texture built from bytes asks for a storage image
	std::string DebugName;
};

// Base of the renderer's image assets.
class Texture : public RendererResource
{
public:
	virtual RHI::TextureHandle GetHandle() const = 0;
	virtual ImageFormat GetFormat() const = 0;
	virtual uint32_t GetWidth() const = 0;
	virtual uint32_t GetHeight() const = 0;
	virtual glm::uvec2 GetSize() const = 0;
	// The levels the GPU texture has: the full chain when GenerateMips is set, else 1.
	virtual uint32_t GetMipLevelCount() const = 0;
	// The size of a level, halved per level without a lower bound of 1.
	virtual glm::uvec2 GetMipSize(uint32_t mip) const = 0;
	// The address of the GPU texture object; 0 without one.
	virtual uint64_t GetHash() const = 0;
	virtual TextureType GetType() const = 0;
};

// A 2D texture loaded from a file, decoded from encoded bytes, made from raw pixels or left empty.
// May be created on any thread: off the main and render threads the GPU image is made at the next
// frame start on the main thread. Other operations: main or render thread.
class Texture2D : public Texture
{
public:
	// Loads the file; a file that cannot be decoded is logged and replaced by the error texture.
	Texture2D(const TextureSpecification& specification, const std::filesystem::path& path);
	// Raw pixels (Width x Height of the format; missing bytes are reported and left zero), encoded
	// bytes when Height is 0, or zeroed pixels for an empty buffer. The caller keeps the bytes.
	Texture2D(const TextureSpecification& specification, Buffer data);
	~Texture2D() override;

	static Ref<Texture2D> Create(const TextureSpecification& specification) { return CreateAndInvalidate(Ref<Texture2D>::Create(specification, Buffer())); }
	static Ref<Texture2D> Create(const TextureSpecification& specification, Buffer data) { return CreateAndInvalidate(Ref<Texture2D>::Create(specification, data)); }
	static Ref<Texture2D> Create(const TextureSpecification& specification, const std::filesystem::path& path)
	{
		return CreateAndInvalidate(Ref<Texture2D>::Create(specification, path));
	}
	static Ref<Texture2D> CreateAndInvalidate(Ref<Texture2D> texture);

	void CreateFromFile(const TextureSpecification& specification, const std::filesystem::path& path);
	void CreateFromBuffer(const TextureSpecification& specification, Buffer data);
	// Loads another file into this texture and queues its re-creation; path and name stay.
	void ReplaceFromFile(const TextureSpecification& specification, const std::filesystem::path& path);

	// Makes the GPU image: uploads the pixels when there are any, else keeps what the previous GPU
	// image held (the part that still fits after a resize); installs the shared sampler; frees the
	// CPU pixels.
	void Invalidate();
	void Resize(const glm::uvec2& size) { Resize(size.x, size.y); }
	void Resize(uint32_t width, uint32_t height);

	// Uploads mip 0 (a buffer smaller than the image is reported and not uploaded).
	void SetData(Buffer data);
	// A CPU pixel buffer of the texture's size to fill and Unlock; kept until the next Invalidate.
	void Lock();
	Buffer GetWriteableBuffer() { return m_ImageData; }
	void Unlock();
	// Reads mip 0 back; nothing without an image.
	void CopyToHostBuffer(Buffer& out) const;
	// Records the generation of levels 1 and up on the GPU (LinearSample, or LinearSampleUInt for
	// integer formats), each from the level above. sRGB textures cannot be storage images: they log
	// a warning and keep their levels below 0 undefined. Needs the GPU image.
	void GenerateMips();

	// True when the file could not be decoded: the error texture (or nothing) stands in for it.
	bool UsesErrorTexture() const { return m_UsesErrorTexture; }
	// True when the last file load gave pixels to upload: the file's or the error texture's.
	bool HasLoadedPixels() const { return m_HasLoadedPixels; }
	const std::filesystem::path& GetPath() const { return m_Path; }
	const TextureSpecification& GetSpecification() const { return m_Specification; }
	Ref<Image2D> GetImage() const { return m_Image; }
	Ref<Sampler> GetSampler() const { return m_Sampler; }

	static constexpr AssetType GetStaticType() { return AssetType::Texture; }
	AssetType GetAssetType() const override { return GetStaticType(); }
	const void* GetDescriptorInfo() const override;
	RHI::TextureHandle GetHandle() const override;
	ImageFormat GetFormat() const override { return m_Specification.Format; }
	uint32_t GetWidth() const override { return m_Specification.Width; }
	uint32_t GetHeight() const override { return m_Specification.Height; }
	glm::uvec2 GetSize() const override { return { m_Specification.Width, m_Specification.Height }; }
	uint32_t GetMipLevelCount() const override;
	glm::uvec2 GetMipSize(uint32_t mip) const override;
	uint64_t GetHash() const override;
	TextureType GetType() const override { return TextureType::Texture2D; }

private:
	// Decodes the file (or the error texture) into the pixel buffer; false when both failed.
	bool LoadPixels(const std::filesystem::path& path);
	void MakeImage(const TextureSpecification& specification, ImageUsage usage);

	TextureSpecification m_Specification;
	std::filesystem::path m_Path;
	Buffer m_ImageData; // CPU pixels between loading and upload, and while locked
	Ref<Image2D> m_Image;
	Ref<Sampler> m_Sampler;
	bool m_UsesErrorTexture = false;
	bool m_HasLoadedPixels = false;
};

// A six-face cube texture (environment maps). Main or render thread.
class TextureCube : public Texture
{
public:
	// With pixels: six faces of Width x Height 4-byte pixels, face 0 first, kept for re-uploads.
	TextureCube(const TextureSpecification& specification, Buffer data = Buffer());
	~TextureCube() override;

	// Re-creates the GPU image and uploads the kept pixels.
	void Invalidate();
	// Drops the image and its entry in the registry of live cubes.
	void Release();
	// Records the generation of levels 1 and up of every face, face 0 first.
	void GenerateMips();
	// One mip level of all six faces.
	RHI::TextureSubresourceSet CreateImageViewSingleMip(uint32_t mip) const { return { mip, 1, 0, 6 }; }
	// Reads back every face and mip level, face 0 first and within a face mip 0 first, each level
	// tightly packed rows of its own size; waits for the GPU. Empty without an image.
	void CopyToHostBuffer(Buffer& out) const;
	// Uploads faces and levels laid out as CopyToHostBuffer gives them, `mips` levels per face
	// (at most the cube's). False, with nothing uploaded, when the buffer's size does not match.
	bool CopyFromBuffer(const Buffer& data, uint32_t mips);
	// The bytes CopyToHostBuffer gives for `mips` levels per face; 0 for a format without pixels.
	uint64_t GetHostBufferSize(uint32_t mips) const;

	Ref<Image2D> GetImage() const { return m_Image; }
	const TextureSpecification& GetSpecification() const { return m_Specification; }
	// How many cubes own a GPU texture now.
	static size_t GetLiveCubeCount();

	static constexpr AssetType GetStaticType() { return AssetType::EnvMap; }
	AssetType GetAssetType() const override { return GetStaticType(); }
	const void* GetDescriptorInfo() const override;
	RHI::TextureHandle GetHandle() const override;
	ImageFormat GetFormat() const override { return m_Specification.Format; }
	uint32_t GetWidth() const override { return m_Specification.Width; }
	uint32_t GetHeight() const override { return m_Specification.Height; }
	glm::uvec2 GetSize() const override { return { m_Specification.Width, m_Specification.Height }; }
	uint32_t GetMipLevelCount() const override;
	glm::uvec2 GetMipSize(uint32_t mip) const override;
	uint64_t GetHash() const override;
	TextureType GetType() const override { return TextureType::TextureCube; }

private:
	TextureSpecification m_Specification; // Width and Height: one face
	Ref<Image2D> m_Image;
	Buffer m_LocalStorage; // the six faces, when made with pixels
	Ref<RenderCommandBuffer> m_UploadCommandBuffer;
};

} // namespace Vorna
