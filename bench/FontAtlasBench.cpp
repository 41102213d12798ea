// Milliseconds to build the default font's atlas (Open Sans, the 656 atlas code points at 40 pixels
// per em): cold, rendering the distance field and writing the cache file, and from the cache file,
// each beside FreeType rasterising the same glyphs to plain coverage bitmaps in the same process,
// with the ratios. CPU only. Usage: FontAtlasBench [font file].

#include "Vorna/Core/Log.h"
#include "Vorna/Renderer/FontAtlas.h"
#include "Vorna/Utilities/FileSystem.h"

#include "BenchTiming.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <cstdio>
#include <filesystem>
#include <string>

namespace {

// The reference: the same glyphs loaded and rendered as 8-bit coverage, nothing kept.
void RasteriseGlyphs(Vorna::Buffer font)
{
	FT_Library library = nullptr;
	FT_Face face = nullptr;
	if (FT_Init_FreeType(&library) != 0)
		return;
	if (FT_New_Memory_Face(library, font.Data, FT_Long(font.Size), 0, &face) == 0)
	{
		FT_Set_Pixel_Sizes(face, 0, 40);
		for (uint32_t codePoint : Vorna::GetFontAtlasCodePoints())
		{
			const FT_UInt index = FT_Get_Char_Index(face, codePoint);
			if (index != 0 && FT_Load_Glyph(face, index, FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP) == 0)
				FT_Render_Glyph(face->glyph, FT_RENDER_MODE_NORMAL);
		}
		FT_Done_Face(face);
	}
	FT_Done_FreeType(library);
}

} // namespace

int main(int argc, char** argv)
{
	using namespace Vorna;
	Log::Init();
	const std::filesystem::path fontPath = argc > 1 ? argv[1] : "/usr/share/fonts/truetype/open-sans/OpenSans-Regular.ttf";
	Buffer font = FileSystem::ReadBytes(fontPath);
	if (!font)
	{
		std::fprintf(stderr, "cannot read %s\n", fontPath.c_str());
		return 1;
	}
	const std::filesystem::path cache = std::filesystem::temp_directory_path() / "FontAtlasBench";
	const std::string name = fontPath.stem().string();
	const std::filesystem::path cacheFile = cache / GetFontAtlasCacheFileName(name, FontAtlasSettings::Scale);

	const double reference = Bench::SecondsPerCall([&] { RasteriseGlyphs(font); });
	const double cold = Bench::SecondsPerCall([&] {
		std::filesystem::remove(cacheFile);
		BuildFontAtlas(name, font, cache);
	});
	BuildFontAtlas(name, font, cache);
	const double cached = Bench::SecondsPerCall([&] { BuildFontAtlas(name, font, cache); });

	std::printf("FreeType plain bitmaps of the atlas glyphs: %8.2f ms\n", reference * 1e3);
	std::printf("atlas built cold (distance field + cache): %8.2f ms  ratio %.2f\n", cold * 1e3, cold / reference);
	std::printf("atlas built from the cache file:           %8.2f ms  ratio %.2f\n", cached * 1e3, cached / reference);
	std::filesystem::remove_all(cache);
	font.Release();
	Log::Shutdown();
	return 0;
}
