#include "Vorna/Renderer/TextLayout.h"

#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

namespace Vorna {

namespace {

// Ascender 0.8 and descender -0.2 make the text-space scale 1. Letters a to d are 0.5 wide and
// advance 0.5; a space advances 0.25 and draws nothing; "ab" kerns by -0.1; no tab glyph.
FontGeometry MakeGeometry()
{
	FontGeometry geometry;
	FontMetrics metrics;
	metrics.AscenderY = 0.8;
	metrics.DescenderY = -0.2;
	metrics.LineHeight = 1.25;
	geometry.SetMetrics(metrics);
	for (const char32_t letter : U"abcd")
	{
		if (letter == 0)
			continue;
		FontGlyph glyph;
		glyph.CodePoint = uint32_t(letter);
		glyph.Advance = 0.5;
		glyph.PlaneBounds = { 0.0, 0.0, 0.5, 0.7 };
		glyph.AtlasBounds = { 0.0, 0.0, 20.0, 28.0 };
		geometry.AddGlyph(glyph);
	}
	FontGlyph space;
	space.CodePoint = U' ';
	space.Advance = 0.25;
	geometry.AddGlyph(space);
	geometry.SetKerning(U'a', U'b', -0.1);
	return geometry;
}

using Placement = std::tuple<char32_t, double, double>; // code point, x, y

std::vector<Placement> Place(const std::u32string& text, float maxWidth, float lineSpacing = 0.0f, float kerning = 0.0f)
{
	static const FontGeometry geometry = MakeGeometry();
	TextLayout layout;
	layout.Layout(text, geometry, maxWidth, lineSpacing, kerning);
	EXPECT_DOUBLE_EQ(layout.GetScale(), 1.0);
	std::vector<Placement> placed;
	for (const PlacedGlyph& glyph : layout.GetGlyphs())
		placed.emplace_back(char32_t(glyph.Glyph->CodePoint), glyph.X, glyph.Y);
	return placed;
}

void ExpectPlacements(const std::vector<Placement>& actual, const std::vector<Placement>& expected, const char* what)
{
	ASSERT_EQ(actual.size(), expected.size()) << what;
	for (size_t index = 0; index < actual.size(); ++index)
	{
		EXPECT_EQ(std::get<0>(actual[index]), std::get<0>(expected[index])) << what << ", glyph " << index;
		EXPECT_NEAR(std::get<1>(actual[index]), std::get<1>(expected[index]), 1e-6) << what << ", glyph " << index;
		EXPECT_NEAR(std::get<2>(actual[index]), std::get<2>(expected[index]), 1e-6) << what << ", glyph " << index;
	}
}

} // namespace

TEST(TextLayoutTest, PlacesGlyphsByAdvanceKerningAndLines)
{
	constexpr float Wide = 100.0f;
	ExpectPlacements(Place(U"ab", Wide), { { U'a', 0.0, 0.0 }, { U'b', 0.4, 0.0 } }, "the pair's kerning");
	ExpectPlacements(Place(U"a\nb", Wide, 0.5f), { { U'a', 0.0, 0.0 }, { U'b', 0.0, -1.75 } }, "a line feed: x 0, one line height and the spacing down");
	ExpectPlacements(Place(U"a\r\nb", Wide), { { U'a', 0.0, 0.0 }, { U'b', 0.0, -1.25 } }, "a carriage return takes no room");
	ExpectPlacements(Place(U"a\tb", Wide), { { U'a', 0.0, 0.0 }, { U'b', 0.5, 0.0 } }, "a tab without a glyph is dropped and takes no room");
	ExpectPlacements(Place(U"a b", Wide, 0.0f, 0.1f), { { U'a', 0.0, 0.0 }, { U' ', 0.6, 0.0 }, { U'b', 0.95, 0.0 } }, "kerning after every glyph, spaces too");
	ExpectPlacements(Place(U"a\U0001F600b", Wide), { { U'a', 0.0, 0.0 }, { U'b', 0.5, 0.0 } }, "a code point without a glyph");
}

TEST(TextLayoutTest, BreaksOnSpacesAndStartsEachLineAtZero)
{
	// maxWidth 0: two two-letter words give two lines, the space at the break is not drawn, and
	// the second line starts at x = 0.
	ExpectPlacements(Place(U"ab cd", 0.0f), { { U'a', 0.0, 0.0 }, { U'b', 0.4, 0.0 }, { U'c', 0.0, -1.25 }, { U'd', 0.5, -1.25 } }, "two words");
	ExpectPlacements(Place(U"abcd", 0.0f), { { U'a', 0.0, 0.0 }, { U'b', 0.4, 0.0 }, { U'c', 0.9, 0.0 }, { U'd', 1.4, 0.0 } }, "one word is never split");

	// A line that fits is not broken because a later line is too long.
	static const FontGeometry geometry = MakeGeometry();
	TextLayout layout;
	layout.Layout(U"ab cd\ncdcdcdcd", geometry, 3.0f);
	EXPECT_TRUE(layout.GetBreaks().empty());
	layout.Layout(U"ab cd ab cd", geometry, 2.0f);
	EXPECT_EQ(layout.GetBreaks(), (std::vector<uint32_t>{ 2, 5, 8 }));
	layout.Layout(U"", geometry, 0.0f);
	EXPECT_TRUE(layout.GetGlyphs().empty());
}

} // namespace Vorna
