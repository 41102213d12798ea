#pragma once

#include "Vorna/Core/Buffer.h"
#include "Vorna/Renderer/ImageFormat.h"

#include <cstdint>
#include <filesystem>

namespace Vorna {

// Decodes image files (PNG, JPEG, HDR and the other formats stb_image reads) into four-channel
// pixels: RGBA32F for HDR data, else 8-bit RGBA, or SRGBA when `format` asks for sRGB on entry.
// The returned bytes are the caller's (array delete); an empty Buffer means failure, with format,
// width and height left as they were. Any thread.
class TextureImporter
{
public:
	static Buffer ToBufferFromFile(const std::filesystem::path& path, ImageFormat& format, uint32_t& width, uint32_t& height);
	// The same over encoded bytes. The decoded format is stored even when decoding then fails.
	static Buffer ToBufferFromMemory(Buffer encoded, ImageFormat& format, uint32_t& width, uint32_t& height);
};

} // namespace Vorna
