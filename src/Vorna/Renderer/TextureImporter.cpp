#include "Vorna/Renderer/TextureImporter.h"

#include "Vorna/Utilities/FileSystem.h"

#include <stb_image.h>

#include <climits>
#include <cstring>

namespace Vorna {

namespace {

constexpr uint64_t ChannelCount = 4;

// Moves stb_image's pixels into an engine block; sizes in 64 bits so large images cannot wrap. The
// decoder must have run before: it writes the size this reads.
Buffer TakePixels(void* pixels, int width, int height, uint64_t bytesPerChannel)
{
	Buffer result;
	if (!pixels)
		return result;
	result.Allocate(uint64_t(width) * uint64_t(height) * ChannelCount * bytesPerChannel);
	std::memcpy(result.Data, pixels, result.Size);
	stbi_image_free(pixels);
	return result;
}

void StoreSize(const Buffer& pixels, int width, int height, uint32_t& outWidth, uint32_t& outHeight)
{
	if (!pixels)
		return;
	outWidth = uint32_t(width);
	outHeight = uint32_t(height);
}

} // namespace

Buffer TextureImporter::ToBufferFromFile(const std::filesystem::path& path, ImageFormat& format, uint32_t& width, uint32_t& height)
{
	FileSystem::TryOpenFileAndWait(path, 100);
	const bool srgb = Utils::IsSRGBFormat(format);
	const std::string file = path.string();
	int decodedWidth = 0;
	int decodedHeight = 0;
	int channels = 0;
	Buffer pixels;
	if (stbi_is_hdr(file.c_str()))
	{
		float* decoded = stbi_loadf(file.c_str(), &decodedWidth, &decodedHeight, &channels, int(ChannelCount));
		pixels = TakePixels(decoded, decodedWidth, decodedHeight, sizeof(float));
		if (pixels)
			format = ImageFormat::RGBA32F;
	}
	else
	{
		stbi_uc* decoded = stbi_load(file.c_str(), &decodedWidth, &decodedHeight, &channels, int(ChannelCount));
		pixels = TakePixels(decoded, decodedWidth, decodedHeight, 1);
		if (pixels)
			format = srgb ? ImageFormat::SRGBA : ImageFormat::RGBA;
	}
	StoreSize(pixels, decodedWidth, decodedHeight, width, height);
	return pixels;
}

Buffer TextureImporter::ToBufferFromMemory(Buffer encoded, ImageFormat& format, uint32_t& width, uint32_t& height)
{
	if (!encoded.Data || encoded.Size == 0 || encoded.Size > uint64_t(INT_MAX))
		return {};
	const bool srgb = Utils::IsSRGBFormat(format);
	const auto* bytes = reinterpret_cast<const stbi_uc*>(encoded.Data);
	const int length = int(encoded.Size);
	int decodedWidth = 0;
	int decodedHeight = 0;
	int channels = 0;
	Buffer pixels;
	if (stbi_is_hdr_from_memory(bytes, length))
	{
		format = ImageFormat::RGBA32F;
		float* decoded = stbi_loadf_from_memory(bytes, length, &decodedWidth, &decodedHeight, &channels, int(ChannelCount));
		pixels = TakePixels(decoded, decodedWidth, decodedHeight, sizeof(float));
	}
	else
	{
		format = srgb ? ImageFormat::SRGBA : ImageFormat::RGBA;
		stbi_uc* decoded = stbi_load_from_memory(bytes, length, &decodedWidth, &decodedHeight, &channels, int(ChannelCount));
		pixels = TakePixels(decoded, decodedWidth, decodedHeight, 1);
	}
	StoreSize(pixels, decodedWidth, decodedHeight, width, height);
	return pixels;
}

} // namespace Vorna
