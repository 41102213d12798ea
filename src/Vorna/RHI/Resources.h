#pragma once

#include "Vorna/RHI/RefCountPtr.h"
#include "Vorna/RHI/RHITypes.h"

#include <cstdint>
#include <string>

namespace Vorna::RHI {

// Resource states as bit flags; a resource is in one combination at a time.
enum class ResourceStates : uint32_t
{
	Unknown = 0,
	Common = 0x1,
	ConstantBuffer = 0x2,
	VertexBuffer = 0x4,
	IndexBuffer = 0x8,
	ShaderResource = 0x20,
	UnorderedAccess = 0x40,
	RenderTarget = 0x80,
	DepthWrite = 0x100,
	DepthRead = 0x200,
	CopyDest = 0x800,
	CopySource = 0x1000,
	Present = 0x2000
};

enum class TextureDimension : uint8_t
{
	Unknown = 0,
	Texture2D = 3,
	Texture2DArray = 4,
	TextureCube = 5
};

enum class CpuAccessMode : uint8_t
{
	None = 0,
	Read = 1,
	Write = 2
};

struct TextureDesc
{
	uint32_t width = 1;  // pixels
	uint32_t height = 1; // pixels
	uint32_t depth = 1;
	uint32_t arraySize = 1;
	uint32_t mipLevels = 1;
	uint32_t sampleCount = 1;
	Format format = Format::UNKNOWN;
	TextureDimension dimension = TextureDimension::Texture2D;
	std::string debugName;
	bool isShaderResource = true;
	bool isRenderTarget = false; // a colour or, for a depth format, a depth attachment
	bool isUAV = false;          // bound as a storage image
	// Views may reinterpret the format (an sRGB view of a UNORM image).
	bool isTypeless = false;
	// The state the texture is in between command lists when keepInitialState is set: every list
	// starts from it and returns the texture to it at close.
	ResourceStates initialState = ResourceStates::Unknown;
	bool keepInitialState = false;
};

// One mip level of one array slice; the default is the whole of mip 0, slice 0.
struct TextureSlice
{
	uint32_t x = 0;
	uint32_t y = 0;
	uint32_t width = uint32_t(-1); // -1: to the edge of the mip level
	uint32_t height = uint32_t(-1);
	uint32_t mipLevel = 0;
	uint32_t arraySlice = 0;
};

// A range of mip levels and array slices.
struct TextureSubresourceSet
{
	uint32_t baseMipLevel = 0;
	uint32_t numMipLevels = 1;
	uint32_t baseArraySlice = 0;
	uint32_t numArraySlices = 1;
	static constexpr uint32_t AllMipLevels = uint32_t(-1);
	static constexpr uint32_t AllArraySlices = uint32_t(-1);
};
inline constexpr TextureSubresourceSet AllSubresources{ 0, TextureSubresourceSet::AllMipLevels, 0, TextureSubresourceSet::AllArraySlices };

struct Color
{
	float r = 0.0f;
	float g = 0.0f;
	float b = 0.0f;
	float a = 0.0f;
};

class ITexture : public IResource
{
public:
	virtual const TextureDesc& getDesc() const = 0;
	virtual uint64_t getNativeObject(ObjectType type) const = 0;
};
using TextureHandle = RefCountPtr<ITexture>;

// A CPU-readable copy target with the layout of a texture description.
class IStagingTexture : public IResource
{
public:
	virtual const TextureDesc& getDesc() const = 0;
};
using StagingTextureHandle = RefCountPtr<IStagingTexture>;

struct FramebufferAttachment
{
	ITexture* texture = nullptr;
	TextureSubresourceSet subresources;
	Format format = Format::UNKNOWN; // UNKNOWN: the texture's format
	bool isReadOnly = false;
};

struct FramebufferDesc
{
	FramebufferAttachment colorAttachments[8];
	uint32_t colorAttachmentCount = 0;
	FramebufferAttachment depthAttachment;

	FramebufferDesc& addColorAttachment(ITexture* texture)
	{
		colorAttachments[colorAttachmentCount++].texture = texture;
		return *this;
	}
};

struct FramebufferInfo
{
	Format colorFormats[8] = {};
	uint32_t colorFormatCount = 0;
	Format depthFormat = Format::UNKNOWN;
	uint32_t width = 0;  // pixels
	uint32_t height = 0; // pixels
	uint32_t sampleCount = 1;
};

class IFramebuffer : public IResource
{
public:
	virtual const FramebufferDesc& getDesc() const = 0;
	virtual const FramebufferInfo& getFramebufferInfo() const = 0;
};
using FramebufferHandle = RefCountPtr<IFramebuffer>;

// Signalled by the GPU once all work submitted to its queue before setEventQuery has finished.
class IEventQuery : public IResource
{
};
using EventQueryHandle = RefCountPtr<IEventQuery>;

// GPU time between begin and end in a command list.
class ITimerQuery : public IResource
{
};
using TimerQueryHandle = RefCountPtr<ITimerQuery>;

} // namespace Vorna::RHI
