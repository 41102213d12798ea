#pragma once

#include "Vorna/Core/Buffer.h"
#include "Vorna/Core/Ref.h"

#include <cstdint>
#include <filesystem>

namespace Vorna {

class StreamReader;
class StreamWriter;
class Texture2D;
class TextureCube;

// The 12-byte header of every texture record in an asset pack (little-endian). The pixel block
// follows: an unsigned 64-bit byte count, then that many bytes.
struct Texture2DMetadata
{
	uint32_t Width = 0;  // pixels (of one face for a cube)
	uint32_t Height = 0; // pixels
	uint16_t Format = 0; // ImageFormat value
	uint8_t Mips = 1;    // 1 for 2D records; the cube's mip count for cube records
	uint8_t Reserved = 0;
};
static_assert(sizeof(Texture2DMetadata) == 12);

// The binary records of textures inside asset packs. A 2D record holds mip 0 of its texture as
// tight rows; a cube record holds every face and mip level (face 0 first, mip 0 first within a
// face), or nothing at all (count 0, the form older packs hold), which reads as an empty cube.
// Writers return the record's length in bytes, 0 when the stream failed (a record is never
// empty). Readers start at the stream's position, leave it after the record and refuse, with an
// error and no texture, a record whose sizes do not agree. Main or render thread (GPU read-backs
// and image creation); no state.
class TextureRuntimeSerializer
{
public:
	// The record of a live texture, read back from the GPU.
	static uint64_t SerializeTexture2DToFile(Ref<Texture2D> texture, StreamWriter& stream);
	// The record of an image file, decoded here (8-bit files as RGBA, HDR as RGBA32F); an
	// undecodable file gives a header of zeros and no pixels.
	static uint64_t SerializeTexture2DToFile(const std::filesystem::path& path, StreamWriter& stream);
	// The record of a header and pixels the caller keeps; the count is the buffer's size.
	static uint64_t SerializeTexture2DToFile(Buffer pixels, const Texture2DMetadata& header, StreamWriter& stream);
	// The record of a cube with every face and mip level, read back after the GPU finished.
	static uint64_t SerializeToFile(Ref<TextureCube> cube, StreamWriter& stream);

	// A texture with Repeat wrapping, linear filtering and generated mips; null when refused.
	static Ref<Texture2D> DeserializeTexture2D(StreamReader& stream);
	// A cube with the full mip chain holding the record's pixels, or empty for a count of 0; null
	// when refused.
	static Ref<TextureCube> DeserializeTextureCube(StreamReader& stream);

	// The pixel count a 2D record of the header must carry (W x H x bytes per pixel); 0 when the
	// header is unusable (a side outside 1 to 65535, a format without pixels).
	static uint64_t GetExpectedTexture2DSize(const Texture2DMetadata& header);
};

} // namespace Vorna
