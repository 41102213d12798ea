#include "Vorna/Renderer/FontAtlas.h"

#include "Vorna/Core/Log.h"
#include "Vorna/Utilities/FileSystem.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_MODULE_H
#include FT_OUTLINE_H

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <exception>
#include <limits>
#include <system_error>

namespace Vorna {

namespace {

constexpr const char* LogTag = "Renderer";
constexpr uint32_t MaxAtlasSide = 65535;

// Owns one FreeType library and face for the length of a build, so builds on different threads
// share nothing.
class FreeTypeFace
{
public:
	FreeTypeFace() = default;
	FreeTypeFace(const FreeTypeFace&) = delete;
	FreeTypeFace& operator=(const FreeTypeFace&) = delete;
	~FreeTypeFace()
	{
		if (m_Face)
			FT_Done_Face(m_Face);
		if (m_Library)
			FT_Done_FreeType(m_Library);
	}

	// Opens the bytes (which must outlive this object) at the atlas scale. FreeType's error code
	// on failure, 0 on success.
	FT_Error Open(Buffer fontData)
	{
		if (FT_Error error = FT_Init_FreeType(&m_Library); error != 0)
			return error;
		FT_Int spread = FontAtlasSettings::PixelRange;
		FT_Property_Set(m_Library, "sdf", "spread", &spread);
		FT_Property_Set(m_Library, "bsdf", "spread", &spread);
		if (!fontData.Data || fontData.Size == 0)
			return FT_Err_Invalid_Argument;
		if (fontData.Size > uint64_t(std::numeric_limits<FT_Long>::max()))
			return FT_Err_Invalid_Argument;
		if (FT_Error error = FT_New_Memory_Face(m_Library, fontData.Data, FT_Long(fontData.Size), 0, &m_Face); error != 0)
		{
			m_Face = nullptr;
			return error;
		}
		if (!FT_IS_SCALABLE(m_Face) || m_Face->units_per_EM == 0)
			return FT_Err_Invalid_File_Format;
		return FT_Set_Pixel_Sizes(m_Face, 0, FT_UInt(FontAtlasSettings::Scale));
	}

	FT_Face Get() const { return m_Face; }

private:
	FT_Library m_Library = nullptr;
	FT_Face m_Face = nullptr;
};

constexpr FT_Int32 GlyphLoadFlags = FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP;

// A loaded glyph with the size of its distance field box, before packing.
struct GlyphBox
{
	size_t GlyphIndex = 0; // into the geometry's glyph list
	uint32_t Width = 0;
	uint32_t Height = 0;
};

// The distance field box of the glyph in the slot, as FreeType's SDF renderer sizes it: the
// outline's control box widened to whole pixels, plus the spread on every side. Sets the plane
// bounds (em). False for a glyph without an outline (nothing to draw).
bool MeasureGlyphBox(FT_GlyphSlot slot, FontGlyph& glyph, uint32_t& width, uint32_t& height)
{
	if (slot->format != FT_GLYPH_FORMAT_OUTLINE || slot->outline.n_points == 0)
		return false;
	FT_BBox box;
	FT_Outline_Get_CBox(&slot->outline, &box);
	const FT_Pos left = (box.xMin & ~FT_Pos(63)) / 64;
	const FT_Pos bottom = (box.yMin & ~FT_Pos(63)) / 64;
	const FT_Pos right = ((box.xMax + 63) & ~FT_Pos(63)) / 64;
	const FT_Pos top = ((box.yMax + 63) & ~FT_Pos(63)) / 64;
	if (right <= left || top <= bottom)
		return false;
	const FT_Pos spread = FontAtlasSettings::PixelRange;
	width = uint32_t(right - left + 2 * spread);
	height = uint32_t(top - bottom + 2 * spread);
	const double scale = FontAtlasSettings::Scale;
	glyph.PlaneBounds = { double(left - spread) / scale, double(bottom - spread) / scale, double(right + spread) / scale, double(top + spread) / scale };
	return true;
}

// Loads every code point the font has; returns the boxes of the glyphs that draw something.
std::vector<GlyphBox> LoadGlyphs(FT_Face face, FontGeometry& geometry, uint32_t& loaded)
{
	const double unitsPerEm = face->units_per_EM;
	FontMetrics metrics;
	metrics.AscenderY = face->ascender / unitsPerEm;
	metrics.DescenderY = face->descender / unitsPerEm;
	metrics.LineHeight = face->height / unitsPerEm;
	metrics.UnderlineY = face->underline_position / unitsPerEm;
	metrics.UnderlineThickness = face->underline_thickness / unitsPerEm;
	geometry.SetMetrics(metrics);

	std::vector<GlyphBox> boxes;
	loaded = 0;
	for (uint32_t codePoint : GetFontAtlasCodePoints())
	{
		const FT_UInt index = FT_Get_Char_Index(face, codePoint);
		if (index == 0 || FT_Load_Glyph(face, index, GlyphLoadFlags) != 0)
			continue;
		FontGlyph glyph;
		glyph.CodePoint = codePoint;
		glyph.GlyphIndex = index;
		glyph.Advance = double(face->glyph->linearHoriAdvance) / 65536.0 / FontAtlasSettings::Scale;
		GlyphBox box;
		const bool drawn = MeasureGlyphBox(face->glyph, glyph, box.Width, box.Height);
		box.GlyphIndex = geometry.GetGlyphs().size();
		geometry.AddGlyph(glyph);
		if (drawn)
			boxes.push_back(box);
		++loaded;
	}

	if (FT_HAS_KERNING(face))
	{
		for (const FontGlyph& first : geometry.GetGlyphs())
		{
			for (const FontGlyph& second : geometry.GetGlyphs())
			{
				FT_Vector kerning {};
				if (FT_Get_Kerning(face, first.GlyphIndex, second.GlyphIndex, FT_KERNING_UNSCALED, &kerning) == 0 && kerning.x != 0)
					geometry.SetKerning(first.CodePoint, second.CodePoint, kerning.x / unitsPerEm);
			}
		}
	}
	return boxes;
}

// Shelf packing into a square of the given side: boxes in the given order, left to right, a new
// shelf above when a row is full. Returns how many boxes were placed before one did not fit.
size_t PlaceOnShelves(const std::vector<GlyphBox>& boxes, uint32_t side, std::vector<std::pair<uint32_t, uint32_t>>& places)
{
	places.assign(boxes.size(), { 0, 0 });
	uint32_t x = 0;
	uint32_t y = 0;
	uint32_t shelfHeight = 0;
	for (size_t index = 0; index < boxes.size(); ++index)
	{
		const GlyphBox& box = boxes[index];
		if (x + box.Width > side)
		{
			y += shelfHeight;
			x = 0;
			shelfHeight = 0;
		}
		if (box.Width > side || y + box.Height > side)
			return index;
		places[index] = { x, y };
		x += box.Width;
		shelfHeight = std::max(shelfHeight, box.Height);
	}
	return boxes.size();
}

// Packs the boxes (padding 0) into the smallest square whose side is a multiple of 4 that holds
// them all and sets the glyphs' atlas bounds. Returns the side; when even the largest side is too
// small, the boxes that did not fit are counted in `notFitted` and get no box.
uint32_t PackGlyphs(std::vector<GlyphBox> boxes, FontGeometry& geometry, uint32_t& notFitted)
{
	// Tallest first, then widest, then code point order, so the result depends only on the font.
	std::stable_sort(boxes.begin(), boxes.end(), [](const GlyphBox& a, const GlyphBox& b) {
		if (a.Height != b.Height)
			return a.Height > b.Height;
		return a.Width > b.Width;
	});
	uint64_t area = 0;
	for (const GlyphBox& box : boxes)
		area += uint64_t(box.Width) * box.Height;
	const uint32_t multiple = FontAtlasSettings::SideMultiple;
	const uint32_t largestSide = MaxAtlasSide / multiple * multiple;
	uint32_t side = std::max<uint32_t>(multiple, uint32_t(std::ceil(std::sqrt(double(area)))));
	side = std::min((side + multiple - 1) / multiple * multiple, largestSide);

	std::vector<std::pair<uint32_t, uint32_t>> places;
	size_t placed = PlaceOnShelves(boxes, side, places);
	while (placed < boxes.size() && side < largestSide)
	{
		side += multiple;
		placed = PlaceOnShelves(boxes, side, places);
	}
	notFitted = uint32_t(boxes.size() - placed);
	std::vector<FontGlyph>& glyphs = geometry.GetGlyphs();
	for (size_t index = 0; index < boxes.size(); ++index)
	{
		const GlyphBox& box = boxes[index];
		FontGlyph& glyph = glyphs[box.GlyphIndex];
		if (index >= placed)
		{
			glyph.PlaneBounds = {};
			continue;
		}
		const auto [x, y] = places[index];
		glyph.AtlasBounds = { double(x), double(y), double(x + box.Width), double(y + box.Height) };
	}
	return side;
}

// Renders every boxed glyph with FreeType's SDF renderer into its place in the atlas.
std::vector<float> RenderDistanceField(FT_Face face, const FontGeometry& geometry, uint32_t side, const std::string& fontName)
{
	std::vector<float> pixels(size_t(side) * side * 4, 0.0f);
	const float spread = float(FontAtlasSettings::PixelRange);
	for (const FontGlyph& glyph : geometry.GetGlyphs())
	{
		if (!glyph.HasBox())
			continue;
		if (FT_Load_Glyph(face, glyph.GlyphIndex, GlyphLoadFlags) != 0 || FT_Render_Glyph(face->glyph, FT_RENDER_MODE_SDF) != 0)
		{
			VN_CORE_ERROR_TAG(LogTag, "Font {}: FreeType could not render the distance field of U+{:04X}", fontName, glyph.CodePoint);
			continue;
		}
		const FT_Bitmap& bitmap = face->glyph->bitmap;
		const uint32_t boxX = uint32_t(glyph.AtlasBounds.Left);
		const uint32_t boxY = uint32_t(glyph.AtlasBounds.Bottom);
		const uint32_t boxWidth = uint32_t(glyph.AtlasBounds.Right - glyph.AtlasBounds.Left);
		const uint32_t boxHeight = uint32_t(glyph.AtlasBounds.Top - glyph.AtlasBounds.Bottom);
		if (bitmap.width != boxWidth || bitmap.rows != boxHeight)
			VN_CORE_ERROR_TAG(LogTag, "Font {}: distance field of U+{:04X} is {}x{}, its box {}x{}", fontName, glyph.CodePoint, bitmap.width, bitmap.rows, boxWidth, boxHeight);
		const uint32_t width = std::min<uint32_t>(bitmap.width, boxWidth);
		const uint32_t rows = std::min<uint32_t>(bitmap.rows, boxHeight);
		for (uint32_t row = 0; row < rows; ++row)
		{
			// The bitmap's first row is the glyph's top; the atlas grows upwards from row 0.
			const unsigned char* source = bitmap.buffer + ptrdiff_t(row) * bitmap.pitch;
			float* target = pixels.data() + (size_t(boxY + boxHeight - 1 - row) * side + boxX) * 4;
			for (uint32_t column = 0; column < width; ++column)
			{
				const float distance = (float(source[column]) - 128.0f) / 128.0f * spread; // pixels, positive inside
				const float value = distance / float(FontAtlasSettings::PixelRange) + 0.5f;
				std::fill_n(target + size_t(column) * 4, 4, value);
			}
		}
	}
	return pixels;
}

} // namespace

const std::vector<uint32_t>& GetFontAtlasCodePoints()
{
	static const std::vector<uint32_t> s_CodePoints = [] {
		std::vector<uint32_t> codePoints;
		for (auto [first, last] : { std::pair<uint32_t, uint32_t> { 0x0020, 0x00FF }, { 0x0400, 0x052F }, { 0x2DE0, 0x2DFF }, { 0xA640, 0xA69F } })
		{
			for (uint32_t codePoint = first; codePoint <= last; ++codePoint)
				codePoints.push_back(codePoint);
		}
		return codePoints;
	}();
	return s_CodePoints;
}

std::optional<FontAtlasData> BuildFontAtlas(const std::string& fontName, Buffer fontData, const std::filesystem::path& cacheDirectory)
{
	FreeTypeFace face;
	if (const FT_Error error = face.Open(fontData); error != 0)
	{
		const char* reason = FT_Error_String(error);
		VN_CORE_ERROR_TAG(LogTag, "Font {} cannot be read: {} (FreeType error {})", fontName, reason ? reason : "not a usable font", error);
		return std::nullopt;
	}

	FontAtlasData atlas;
	std::vector<GlyphBox> boxes = LoadGlyphs(face.Get(), atlas.Geometry, atlas.LoadedGlyphCount);
	const size_t wanted = GetFontAtlasCodePoints().size();
	VN_CORE_TRACE_TAG(LogTag, "Loaded geometry of {} out of {} glyphs", atlas.LoadedGlyphCount, wanted);
	if (atlas.LoadedGlyphCount < wanted)
		VN_CORE_WARN_TAG(LogTag, "Font {} is missing {} {}", fontName, wanted - atlas.LoadedGlyphCount, "codepoints");

	const uint32_t side = PackGlyphs(std::move(boxes), atlas.Geometry, atlas.GlyphsNotFitted);
	if (atlas.GlyphsNotFitted > 0)
		VN_CORE_ERROR_TAG(LogTag, "Error: Could not fit {0} out of {1} glyphs into the atlas.", atlas.GlyphsNotFitted, atlas.Geometry.GetGlyphs().size());
	atlas.Width = side;
	atlas.Height = side;
	VN_CORE_TRACE_TAG(LogTag, "Atlas dimensions: {0} x {1}", atlas.Width, atlas.Height);

	// Without a cache folder the atlas is rendered every time.
	const std::filesystem::path cacheFile = cacheDirectory.empty() ? std::filesystem::path() : cacheDirectory / GetFontAtlasCacheFileName(fontName, FontAtlasSettings::Scale);
	if (!cacheFile.empty())
	{
		if (std::optional<std::vector<float>> cached = ReadFontAtlasCacheFile(cacheFile, atlas.Width, atlas.Height))
		{
			atlas.Pixels = std::move(*cached);
			atlas.FromCache = true;
			return atlas;
		}
	}
	atlas.Pixels = RenderDistanceField(face.Get(), atlas.Geometry, side, fontName);
	if (!cacheFile.empty())
		WriteFontAtlasCacheFile(cacheFile, { 0, atlas.Width, atlas.Height }, atlas.Pixels.data());
	return atlas;
}

std::string SanitizeFontCacheName(std::string_view fontName)
{
	std::string safe;
	safe.reserve(fontName.size());
	for (char character : fontName)
	{
		const auto code = static_cast<unsigned char>(character);
		const bool unsafe = character == '/' || character == '\\' || code < 0x20 || code == 0x7F;
		safe.push_back(unsafe ? '_' : character);
	}
	for (size_t found = safe.find(".."); found != std::string::npos; found = safe.find("..", found))
		safe.replace(found, 2, "_");
	safe.erase(0, safe.find_first_not_of('.'));
	return safe.empty() ? std::string("Font") : safe;
}

std::string GetFontAtlasCacheFileName(const std::string& fontName, float scale)
{
	return fmt::format("{0}-{1}.vfa", SanitizeFontCacheName(fontName), scale);
}

bool WriteFontAtlasCacheFile(const std::filesystem::path& file, const AtlasHeader& header, const void* pixels)
{
	const uint64_t pixelBytes = uint64_t(header.Width) * header.Height * 16;
	std::string bytes(sizeof(AtlasHeader) + pixelBytes, '\0');
	std::memcpy(bytes.data(), &header, sizeof(AtlasHeader));
	if (pixelBytes != 0)
		std::memcpy(bytes.data() + sizeof(AtlasHeader), pixels, pixelBytes);

	std::error_code error;
	std::filesystem::create_directories(file.parent_path(), error);
	if (error || !FileSystem::WriteBytes(file, bytes.data(), bytes.size()))
	{
		VN_CORE_ERROR_TAG(LogTag, "Failed to cache font atlas to {0}", file.string());
		return false;
	}
	return true;
}

std::optional<std::vector<float>> ReadFontAtlasCacheFile(const std::filesystem::path& file, uint32_t width, uint32_t height)
{
	std::error_code error;
	const std::filesystem::file_status status = std::filesystem::status(file, error);
	if (status.type() == std::filesystem::file_type::not_found || status.type() == std::filesystem::file_type::none)
		return std::nullopt;

	auto unusable = [&](std::string_view reason) -> std::optional<std::vector<float>> {
		VN_CORE_WARN_TAG(LogTag, "Font atlas cache {} is unusable ({}); regenerating it", file.string(), reason);
		return std::nullopt;
	};
	const uint64_t expectedBytes = sizeof(AtlasHeader) + uint64_t(width) * height * 16;
	const uint64_t fileBytes = std::filesystem::file_size(file, error);
	if (error)
		return unusable("cannot be read");
	if (fileBytes != expectedBytes)
		return unusable(fmt::format("{} bytes, {} expected", fileBytes, expectedBytes));

	Buffer bytes = FileSystem::ReadBytes(file);
	if (!bytes || bytes.Size < sizeof(AtlasHeader))
	{
		bytes.Release();
		return unusable("cannot be read");
	}
	AtlasHeader header;
	std::memcpy(&header, bytes.Data, sizeof(AtlasHeader));
	std::optional<std::vector<float>> pixels;
	if (header.Width < 1 || header.Width > MaxAtlasSide || header.Height < 1 || header.Height > MaxAtlasSide)
		unusable(fmt::format("size {} x {} outside 1 to {}", header.Width, header.Height, MaxAtlasSide));
	else if (header.Width != width || header.Height != height)
		unusable(fmt::format("size {} x {}, this font packs to {} x {}", header.Width, header.Height, width, height));
	else if (bytes.Size != expectedBytes)
		unusable("changed while read");
	else
	{
		pixels.emplace(size_t(width) * height * 4);
		std::memcpy(pixels->data(), bytes.Data + sizeof(AtlasHeader), bytes.Size - sizeof(AtlasHeader));
	}
	bytes.Release();
	return pixels;
}

void CacheFontAtlas(const std::string& fontName, float fontSize, AtlasHeader header, const void* pixels)
{
	WriteFontAtlasCacheFile(Utils::GetCacheDirectory() / GetFontAtlasCacheFileName(fontName, fontSize), header, pixels);
}

namespace Utils {
	std::filesystem::path GetCacheDirectory()
	{
		try
		{
			return FileSystem::GetCachePath() / "FontAtlases";
		}
		catch (const std::exception& error)
		{
			VN_CORE_ERROR_TAG(LogTag, "No font atlas cache: the cache folder cannot be made ({})", error.what());
			return {};
		}
	}
} // namespace Utils

} // namespace Vorna
