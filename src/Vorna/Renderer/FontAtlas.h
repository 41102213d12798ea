#pragma once

#include "Vorna/Core/Buffer.h"
#include "Vorna/Renderer/FontGeometry.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Vorna {

// What every font atlas is built with.
struct FontAtlasSettings
{
	static constexpr float Scale = 40.0f;        // atlas pixels per em
	static constexpr int32_t PixelRange = 2;     // distance field range in atlas pixels (FreeType's spread)
	static constexpr uint32_t SideMultiple = 4;  // the square atlas' side is a multiple of this
};

// The code points every atlas asks for: Latin-1 and the Cyrillic blocks (656 in all), ascending.
const std::vector<uint32_t>& GetFontAtlasCodePoints();

// The first 12 bytes of an atlas cache file; little-endian. The pixels follow: Width x Height
// pixels of four 32-bit floats, row 0 first.
struct AtlasHeader
{
	uint32_t Reserved = 0; // always written as 0
	uint32_t Width = 0;    // pixels
	uint32_t Height = 0;   // pixels
};
static_assert(sizeof(AtlasHeader) == 12);

// The CPU half of a font: glyph geometry and the distance field of its atlas.
struct FontAtlasData
{
	FontGeometry Geometry;
	uint32_t Width = 0;  // atlas pixels; equal to Height, a multiple of 4
	uint32_t Height = 0;
	// Width x Height x 4 floats, row 0 first. Every channel holds the same signed distance in
	// the form distance / PixelRange + 0.5 (0.5 on the outline, above it inside), so a shader that
	// takes the median of three channels, or the alpha channel, reads the same value.
	std::vector<float> Pixels;
	uint32_t LoadedGlyphCount = 0;
	uint32_t GlyphsNotFitted = 0;
	bool FromCache = false; // the pixels came from a cache file
};

// Loads the glyphs of the font bytes (FreeType), packs them into a square atlas and fills its
// distance field: read from `cacheDirectory` when a usable file of the font's name is there,
// else rendered and written there (through a temporary sibling); an empty folder path means no
// cache. An unusable cache file is reported and replaced. Nullopt, with an error logged, when FreeType cannot read the bytes.
// Any thread; builds share no FreeType state.
std::optional<FontAtlasData> BuildFontAtlas(const std::string& fontName, Buffer fontData, const std::filesystem::path& cacheDirectory);

// A font name made safe as a file name: path separators and control characters become '_',
// every ".." becomes '_', leading dots are dropped, and an empty result becomes "Font".
std::string SanitizeFontCacheName(std::string_view fontName);
// "<sanitized name>-<scale>.vfa", the scale in the shortest text that reads back as the float.
std::string GetFontAtlasCacheFileName(const std::string& fontName, float scale);

// Writes an atlas cache file through a temporary sibling, creating the folder. False, logged
// ("Failed to cache font atlas to {path}") and with any old file untouched, on failure.
bool WriteFontAtlasCacheFile(const std::filesystem::path& file, const AtlasHeader& header, const void* pixels);
// The pixels of a cache file whose header and size match the expected atlas size; nullopt when the
// file is missing, and with a warning when it exists but is unusable (wrong size, header outside
// 1 to 65535 or not the expected size). Never reads past the file's end.
std::optional<std::vector<float>> ReadFontAtlasCacheFile(const std::filesystem::path& file, uint32_t width, uint32_t height);

// Writes the atlas of `fontName` at `fontSize` (the glyph scale) into the cache folder. Failures
// are logged; nothing is returned.
void CacheFontAtlas(const std::string& fontName, float fontSize, AtlasHeader header, const void* pixels);

namespace Utils {
	// The atlas cache folder: the per-user cache folder joined with "FontAtlases" (not created);
	// empty, logged, when the per-user cache folder cannot be made.
	std::filesystem::path GetCacheDirectory();
} // namespace Utils

} // namespace Vorna
