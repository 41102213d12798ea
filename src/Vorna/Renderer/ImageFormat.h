#pragma once

#include "Vorna/RHI/RHITypes.h"

#include <cstdint>

namespace Vorna {

// Pixel formats of renderer images. The numbers are stored in files and logged: keep them.
enum class ImageFormat : uint32_t
{
	None = 0,
	RED8UN = 1,
	RED8UI = 2,
	RED16UI = 3,
	RED32UI = 4,
	RED32F = 5,
	RG8 = 6,
	RG16F = 7,
	RG32F = 8,
	RGB = 9, // no GPU format: creating an image of it fails
	RGBA = 10,
	RGBA16F = 11,
	RGBA32F = 12,
	B10R11G11UF = 13,
	SRGB = 14, // no GPU format
	SRGBA = 15,
	DEPTH32FSTENCIL8UINT = 16,
	DEPTH32F = 17,
	DEPTH24STENCIL8 = 18
};

enum class ImageUsage : uint32_t
{
	None = 0,
	Texture = 1,    // sampled
	Attachment = 2, // colour or depth attachment of a framebuffer
	Storage = 3     // written by compute shaders
};

namespace Utils {

// The GPU format of an image format; UNKNOWN for None, RGB, SRGB and values above 18.
RHI::Format ImageFormatToRHIFormat(ImageFormat format);
// Bytes per pixel by the image table: 0 for None, the depth formats and values above 15.
uint32_t GetImageFormatBPP(ImageFormat format);
// Bytes per pixel of the image's GPU texels as copies move them (depth formats: their 4-byte depth);
// 0 for formats without a GPU format.
uint32_t GetImageFormatCopyBPP(ImageFormat format);
bool IsDepthFormat(ImageFormat format);   // 16, 17, 18
bool IsIntegerFormat(ImageFormat format); // 2, 3, 4, 16
bool IsSRGBFormat(ImageFormat format);    // 14, 15
// floor(log2(min(width, height))) + 1; 0 when either side is 0.
uint32_t CalculateMipCount(uint32_t width, uint32_t height);

} // namespace Utils

} // namespace Vorna
