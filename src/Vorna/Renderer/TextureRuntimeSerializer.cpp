#include "Vorna/Renderer/TextureRuntimeSerializer.h"

#include "Vorna/Core/Log.h"
#include "Vorna/Renderer/ImageFormat.h"
#include "Vorna/Renderer/Texture.h"
#include "Vorna/Renderer/TextureImporter.h"
#include "Vorna/Serialization/StreamReader.h"
#include "Vorna/Serialization/StreamWriter.h"

#include <algorithm>

namespace Vorna {

namespace {

constexpr const char* LogTag = "Renderer";
constexpr uint32_t MaxSide = 65535;

bool SideInRange(uint32_t side)
{
	return side >= 1 && side <= MaxSide;
}

// Header and pixel block at the stream's position; the length written, 0 when the stream failed.
uint64_t WriteRecord(const Texture2DMetadata& header, Buffer pixels, StreamWriter& stream)
{
	const uint64_t start = stream.GetStreamPosition();
	if (!stream.IsStreamGood() || !stream.WriteRaw(header) || !stream.WriteBuffer(pixels))
	{
		VN_CORE_ERROR_TAG(LogTag, "Writing a texture record failed");
		return 0;
	}
	const uint64_t end = stream.GetStreamPosition();
	if (!stream.IsStreamGood() || end < start)
	{
		VN_CORE_ERROR_TAG(LogTag, "Writing a texture record failed");
		return 0;
	}
	return end - start;
}

// Reads the header and the pixel count, leaving the stream at the pixels.
bool ReadRecordHeader(StreamReader& stream, Texture2DMetadata& header, uint64_t& count)
{
	if (!stream.ReadRaw(header) || !stream.ReadRaw(count))
	{
		VN_CORE_ERROR_TAG(LogTag, "Texture record is cut short before its pixels");
		return false;
	}
	return true;
}

bool ReadPixels(StreamReader& stream, uint64_t count, Buffer& pixels)
{
	if (count > stream.GetRemainingBytes() || !stream.ReadBuffer(pixels, count))
	{
		VN_CORE_ERROR_TAG(LogTag, "Texture record holds {} pixel bytes, fewer remain in the pack", count);
		return false;
	}
	return true;
}

TextureSpecification SpecificationOf(const Texture2DMetadata& header)
{
	TextureSpecification specification;
	specification.Format = ImageFormat(uint32_t(header.Format));
	specification.Width = header.Width;
	specification.Height = header.Height;
	specification.SamplerWrap = TextureWrap::Repeat;
	specification.SamplerFilter = TextureFilter::Linear;
	specification.GenerateMips = true;
	specification.Storage = false;
	return specification;
}

// The bytes of `mips` levels of six faces.
uint64_t CubeSize(const Texture2DMetadata& header, uint32_t mips)
{
	const uint64_t pixelBytes = Utils::GetImageFormatBPP(ImageFormat(uint32_t(header.Format)));
	uint64_t size = 0;
	for (uint32_t mip = 0; mip < mips && mip < 32; ++mip)
		size += uint64_t(std::max(header.Width >> mip, 1u)) * std::max(header.Height >> mip, 1u) * pixelBytes;
	return size * 6;
}

} // namespace

uint64_t TextureRuntimeSerializer::GetExpectedTexture2DSize(const Texture2DMetadata& header)
{
	if (!SideInRange(header.Width) || !SideInRange(header.Height))
		return 0;
	return uint64_t(header.Width) * header.Height * Utils::GetImageFormatBPP(ImageFormat(uint32_t(header.Format)));
}

uint64_t TextureRuntimeSerializer::SerializeTexture2DToFile(Ref<Texture2D> texture, StreamWriter& stream)
{
	Texture2DMetadata header;
	header.Width = texture->GetWidth();
	header.Height = texture->GetHeight();
	header.Format = uint16_t(uint32_t(texture->GetFormat()));
	header.Mips = 1;
	Buffer pixels;
	texture->CopyToHostBuffer(pixels);
	const uint64_t written = WriteRecord(header, pixels, stream);
	pixels.Release();
	return written;
}

uint64_t TextureRuntimeSerializer::SerializeTexture2DToFile(const std::filesystem::path& path, StreamWriter& stream)
{
	ImageFormat format = ImageFormat::RGBA;
	uint32_t width = 0;
	uint32_t height = 0;
	Buffer pixels = TextureImporter::ToBufferFromFile(path, format, width, height);
	Texture2DMetadata header;
	if (pixels)
	{
		header.Width = width;
		header.Height = height;
		header.Format = uint16_t(uint32_t(format));
	}
	const uint64_t written = WriteRecord(header, pixels, stream);
	pixels.Release();
	return written;
}

uint64_t TextureRuntimeSerializer::SerializeTexture2DToFile(Buffer pixels, const Texture2DMetadata& header, StreamWriter& stream)
{
	return WriteRecord(header, pixels, stream);
}

uint64_t TextureRuntimeSerializer::SerializeToFile(Ref<TextureCube> cube, StreamWriter& stream)
{
	Buffer pixels;
	cube->CopyToHostBuffer(pixels);
	Texture2DMetadata header;
	header.Width = cube->GetWidth();
	header.Height = cube->GetHeight();
	header.Format = uint16_t(uint32_t(cube->GetFormat()));
	// The pixels hold the image's levels; without pixels the count of an empty cube is recorded.
	header.Mips = uint8_t(pixels ? cube->GetImage()->GetSpecification().Mips : cube->GetMipLevelCount());
	const uint64_t written = WriteRecord(header, pixels, stream);
	pixels.Release();
	return written;
}

Ref<Texture2D> TextureRuntimeSerializer::DeserializeTexture2D(StreamReader& stream)
{
	Texture2DMetadata header;
	uint64_t count = 0;
	if (!ReadRecordHeader(stream, header, count))
		return nullptr;
	const uint64_t expected = GetExpectedTexture2DSize(header);
	if (expected == 0 || count != expected)
	{
		VN_CORE_ERROR_TAG(LogTag, "Texture record refused: {}x{} of format {} needs {} pixel bytes, the record counts {}", header.Width, header.Height,
			header.Format, expected, count);
		return nullptr;
	}
	Buffer pixels;
	if (!ReadPixels(stream, count, pixels))
		return nullptr;
	Ref<Texture2D> texture = Texture2D::Create(SpecificationOf(header), pixels);
	pixels.Release();
	return texture;
}

Ref<TextureCube> TextureRuntimeSerializer::DeserializeTextureCube(StreamReader& stream)
{
	Texture2DMetadata header;
	uint64_t count = 0;
	if (!ReadRecordHeader(stream, header, count))
		return nullptr;
	const uint32_t fullChain = Utils::CalculateMipCount(header.Width, header.Height);
	const bool sizesUsable = SideInRange(header.Width) && SideInRange(header.Height) && Utils::GetImageFormatBPP(ImageFormat(uint32_t(header.Format))) != 0;
	const bool pixelsMatch = count == 0 || (header.Mips >= 1 && header.Mips <= fullChain && count == CubeSize(header, header.Mips));
	if (!sizesUsable || !pixelsMatch)
	{
		VN_CORE_ERROR_TAG(LogTag, "Cube texture record refused: {}x{} of format {} with {} mips cannot hold {} pixel bytes", header.Width, header.Height,
			header.Format, header.Mips, count);
		return nullptr;
	}
	Buffer pixels;
	if (count != 0 && !ReadPixels(stream, count, pixels))
		return nullptr;
	Ref<TextureCube> cube = Ref<TextureCube>::Create(SpecificationOf(header));
	if (pixels && !cube->CopyFromBuffer(pixels, header.Mips))
		VN_CORE_ERROR_TAG(LogTag, "Cube texture record's pixels could not be uploaded");
	pixels.Release();
	return cube;
}

} // namespace Vorna
