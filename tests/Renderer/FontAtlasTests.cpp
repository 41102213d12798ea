#include "Vorna/Renderer/FontAtlas.h"
#include "Vorna/Utilities/FileSystem.h"

#include "Support/LogFiles.h"
#include "Support/TemporaryFolder.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

namespace Vorna {

namespace {

// Debian's font packages, installed by scripts/setup.sh.
const std::filesystem::path OpenSansPath = "/usr/share/fonts/truetype/open-sans/OpenSans-Regular.ttf";
const std::filesystem::path DejaVuSansPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

std::vector<char> ReadFile(const std::filesystem::path& path)
{
	std::ifstream file(path, std::ios::binary);
	return { std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>() };
}

void WriteFile(const std::filesystem::path& path, const std::vector<char>& bytes)
{
	std::ofstream file(path, std::ios::binary | std::ios::trunc);
	file.write(bytes.data(), std::streamsize(bytes.size()));
}

AtlasHeader HeaderOf(const std::vector<char>& bytes)
{
	AtlasHeader header;
	std::memcpy(&header, bytes.data(), sizeof(header));
	return header;
}

class FontAtlasTest : public TestSupport::TemporaryFolderTest
{
protected:
	void SetUp() override
	{
		TemporaryFolderTest::SetUp();
		Log::Init();
		m_LogStart = TestSupport::ReadLogFile("VORNA.log").size();
		m_Cache = m_Root / "FontAtlases";
	}
	void TearDown() override
	{
		Log::Shutdown();
		TemporaryFolderTest::TearDown();
	}

	std::string LogSinceStart() const { return TestSupport::ReadLogFile("VORNA.log").substr(m_LogStart); }

	static std::optional<FontAtlasData> Build(const std::filesystem::path& font, const std::string& name, const std::filesystem::path& cache)
	{
		Buffer bytes = FileSystem::ReadBytes(font);
		EXPECT_TRUE(bytes) << font;
		std::optional<FontAtlasData> atlas = BuildFontAtlas(name, bytes, cache);
		bytes.Release();
		return atlas;
	}

	std::filesystem::path m_Cache;
	size_t m_LogStart = 0;
};

TEST_F(FontAtlasTest, AFirstBuildWritesTheCacheFileAndASecondReadsItBackUntouched)
{
	const std::optional<FontAtlasData> first = Build(OpenSansPath, "OpenSans-Regular", m_Cache);
	ASSERT_TRUE(first);
	EXPECT_FALSE(first->FromCache);
	const std::filesystem::path file = m_Cache / "OpenSans-Regular-40.vfa";
	const std::vector<char> bytes = ReadFile(file);
	ASSERT_GE(bytes.size(), 12u);
	const AtlasHeader header = HeaderOf(bytes);
	EXPECT_EQ(header.Reserved, 0u);
	EXPECT_EQ(header.Width, header.Height);
	EXPECT_EQ(header.Width % 4, 0u);
	EXPECT_EQ(header.Width, first->Width);
	ASSERT_EQ(bytes.size(), 12 + uint64_t(header.Width) * header.Height * 16);
	EXPECT_EQ(std::memcmp(bytes.data() + 12, first->Pixels.data(), bytes.size() - 12), 0);

	const auto writeTime = std::filesystem::last_write_time(file);
	const std::optional<FontAtlasData> second = Build(OpenSansPath, "OpenSans-Regular", m_Cache);
	ASSERT_TRUE(second);
	EXPECT_TRUE(second->FromCache);
	EXPECT_EQ(std::filesystem::last_write_time(file), writeTime);
	EXPECT_EQ(second->Pixels, first->Pixels);
	EXPECT_EQ(LogSinceStart().find("unusable"), std::string::npos);
}

TEST_F(FontAtlasTest, GlyphBoxesTileTheAtlasAndHoldTheDistanceToTheOutline)
{
	const std::optional<FontAtlasData> atlas = Build(OpenSansPath, "OpenSans-Regular", m_Cache);
	ASSERT_TRUE(atlas);
	const std::vector<FontGlyph>& glyphs = atlas->Geometry.GetGlyphs();
	std::vector<const FontGlyph*> boxed;
	for (const FontGlyph& glyph : glyphs)
	{
		if (!glyph.HasBox())
			continue;
		boxed.push_back(&glyph);
		const FontGlyphBounds& box = glyph.AtlasBounds;
		EXPECT_GE(box.Left, 0.0);
		EXPECT_GE(box.Bottom, 0.0);
		EXPECT_LE(box.Right, atlas->Width);
		EXPECT_LE(box.Top, atlas->Height);
		// The quad covers the box at 40 pixels per em.
		EXPECT_NEAR((glyph.PlaneBounds.Right - glyph.PlaneBounds.Left) * 40.0, box.Right - box.Left, 1e-9) << glyph.CodePoint;
		EXPECT_NEAR((glyph.PlaneBounds.Top - glyph.PlaneBounds.Bottom) * 40.0, box.Top - box.Bottom, 1e-9) << glyph.CodePoint;
	}
	for (size_t a = 0; a < boxed.size(); ++a)
	{
		for (size_t b = a + 1; b < boxed.size(); ++b)
		{
			const FontGlyphBounds& p = boxed[a]->AtlasBounds;
			const FontGlyphBounds& q = boxed[b]->AtlasBounds;
			const bool apart = p.Right <= q.Left || q.Right <= p.Left || p.Top <= q.Bottom || q.Top <= p.Bottom;
			ASSERT_TRUE(apart) << "U+" << boxed[a]->CodePoint << " overlaps U+" << boxed[b]->CodePoint;
		}
	}

	// 'I' is a plain bar: the middle of its box is inside the outline, the box's corner (in the
	// margin) outside; all four channels carry the same distance.
	const FontGlyph* bar = atlas->Geometry.GetGlyph('I');
	ASSERT_TRUE(bar && bar->HasBox());
	auto texel = [&](double x, double y) { return atlas->Pixels.data() + (size_t(y) * atlas->Width + size_t(x)) * 4; };
	const float* middle = texel((bar->AtlasBounds.Left + bar->AtlasBounds.Right) / 2, (bar->AtlasBounds.Bottom + bar->AtlasBounds.Top) / 2);
	const float* corner = texel(bar->AtlasBounds.Left, bar->AtlasBounds.Bottom);
	EXPECT_GT(middle[0], 0.5f);
	EXPECT_LT(corner[0], 0.5f);
	for (const float* pixel : { middle, corner })
	{
		EXPECT_EQ(pixel[1], pixel[0]);
		EXPECT_EQ(pixel[2], pixel[0]);
		EXPECT_EQ(pixel[3], pixel[0]);
	}
	// The baseline lies inside the bar's plane box, which reaches above the cap height.
	EXPECT_LT(bar->PlaneBounds.Bottom, 0.0);
	EXPECT_GT(bar->PlaneBounds.Top, 0.6);

	// Space draws nothing but moves the pen; "AV" is kerned tighter than "AA".
	const FontGlyph* space = atlas->Geometry.GetGlyph(' ');
	ASSERT_TRUE(space);
	EXPECT_FALSE(space->HasBox());
	EXPECT_GT(space->Advance, 0.0);
	double kerned = 0.0;
	double plain = 0.0;
	ASSERT_TRUE(atlas->Geometry.GetAdvance(kerned, 'A', 'V'));
	ASSERT_TRUE(atlas->Geometry.GetAdvance(plain, 'A', 'A'));
	EXPECT_LT(kerned, plain);
	EXPECT_GT(atlas->Geometry.GetMetrics().LineHeight, 1.0);
}

// A cache file that is present but unusable is replaced by a fresh one with a warning; a usable
// one is read and left alone.
TEST_F(FontAtlasTest, CacheFilesAreUsedOnlyWhenTheyMatchTheFont)
{
	const std::filesystem::path reference = m_Root / "Reference";
	ASSERT_TRUE(Build(OpenSansPath, "OpenSans-Regular", reference));
	const std::vector<char> good = ReadFile(reference / "OpenSans-Regular-40.vfa");
	const uint32_t side = HeaderOf(good).Width;

	// DejaVu Sans packs to another size; cached under Open Sans' name it must not be taken.
	const std::filesystem::path other = m_Root / "Other";
	ASSERT_TRUE(Build(DejaVuSansPath, "OpenSans-Regular", other));
	const std::vector<char> otherFont = ReadFile(other / "OpenSans-Regular-40.vfa");
	ASSERT_NE(HeaderOf(otherFont).Width, side);

	auto withHeader = [&](uint32_t width, uint32_t height) {
		std::vector<char> bytes(12 + uint64_t(width < 65536 ? width : side) * height * 16, '\0');
		const AtlasHeader header { 0, width, height };
		std::memcpy(bytes.data(), &header, sizeof(header));
		return bytes;
	};
	struct Case
	{
		const char* Name;
		std::vector<char> Contents;
		bool Used;
	};
	const std::vector<Case> cases = {
		{ "good", good, true },
		{ "cut to half", std::vector<char>(good.begin(), good.begin() + ptrdiff_t(good.size() / 2)), false },
		{ "W != H", withHeader(side, side + 4), false },
		{ "W not divisible by 4", withHeader(side - 1, side - 1), false },
		{ "W of 70,000", withHeader(70000, side), false },
		{ "header only", std::vector<char>(good.begin(), good.begin() + 12), false },
		{ "another font of the same stem", otherFont, false },
	};
	for (const Case& entry : cases)
	{
		SCOPED_TRACE(entry.Name);
		std::filesystem::create_directories(m_Cache);
		const std::filesystem::path file = m_Cache / "OpenSans-Regular-40.vfa";
		WriteFile(file, entry.Contents);
		const size_t logStart = LogSinceStart().size();

		const std::optional<FontAtlasData> atlas = Build(OpenSansPath, "OpenSans-Regular", m_Cache);
		ASSERT_TRUE(atlas);
		EXPECT_EQ(atlas->FromCache, entry.Used);
		EXPECT_EQ(LogSinceStart().find("is unusable", logStart) != std::string::npos, !entry.Used);
		EXPECT_EQ(ReadFile(file), good) << "the cache holds the font's own atlas afterwards";
		EXPECT_EQ(std::memcmp(atlas->Pixels.data(), good.data() + 12, good.size() - 12), 0);
		std::filesystem::remove_all(m_Cache);
	}
}

TEST_F(FontAtlasTest, CacheFileNamesStayInsideTheCacheFolder)
{
	const std::pair<const char*, const char*> cases[] = {
		{ "OpenSans-Regular", "OpenSans-Regular-40.vfa" },
		{ "fonts/Open", "fonts_Open-40.vfa" },
		{ "..\\..\\x", "____x-40.vfa" },
		{ "../../etc/passwd", "____etc_passwd-40.vfa" },
		{ ".hidden", "hidden-40.vfa" },
		{ "tab\tand\nnewline", "tab_and_newline-40.vfa" },
		{ "", "Font-40.vfa" },
	};
	for (const auto& [name, expected] : cases)
	{
		EXPECT_EQ(GetFontAtlasCacheFileName(name, 40.0f), expected) << name;
		EXPECT_EQ((m_Cache / GetFontAtlasCacheFileName(name, 40.0f)).parent_path(), m_Cache) << name;
	}
	EXPECT_EQ(GetFontAtlasCacheFileName("Mono", 12.5f), "Mono-12.5.vfa");
}

TEST_F(FontAtlasTest, MissingCodePointsAreCountedAndUnreadableFontsGiveNoAtlas)
{
	const std::optional<FontAtlasData> atlas = Build(OpenSansPath, "OpenSans-Regular", m_Cache);
	ASSERT_TRUE(atlas);
	const size_t wanted = GetFontAtlasCodePoints().size();
	ASSERT_EQ(wanted, 656u);
	ASSERT_LT(atlas->LoadedGlyphCount, wanted) << "Open Sans lacks parts of the Cyrillic blocks";
	for (uint32_t codePoint = 0x20; codePoint <= 0xFF; ++codePoint)
	{
		if (codePoint < 0x7F || codePoint > 0x9F) // the C1 controls have no glyphs
		{
			EXPECT_NE(atlas->Geometry.GetGlyph(codePoint), nullptr) << codePoint;
		}
	}
	EXPECT_NE(LogSinceStart().find(fmt::format("Font OpenSans-Regular is missing {} codepoints", wanted - atlas->LoadedGlyphCount)), std::string::npos)
		<< LogSinceStart();
	EXPECT_GT(atlas->Width, 0u);

	const std::string notAFont = "This is not a font file.";
	for (Buffer bytes : { Buffer(const_cast<char*>(notAFont.data()), notAFont.size()), Buffer() })
	{
		const size_t logStart = LogSinceStart().size();
		EXPECT_FALSE(BuildFontAtlas("Broken", bytes, m_Root / "BrokenCache"));
		EXPECT_NE(LogSinceStart().find("Font Broken cannot be read", logStart), std::string::npos);
	}
	EXPECT_FALSE(std::filesystem::exists(m_Root / "BrokenCache"));
}

} // namespace

} // namespace Vorna
