#pragma once

#include "Vorna/Renderer/FontGeometry.h"

#include <cstdint>
#include <string_view>
#include <vector>

namespace Vorna {

// One glyph of a laid-out string: its pen position in text space, where the font's
// ascender-to-descender height is 1, the first baseline is y = 0 and later lines go down.
struct PlacedGlyph
{
	const FontGlyph* Glyph = nullptr;
	double X = 0.0;
	double Y = 0.0;
};

// Lays code points out in lines with a font's geometry: line feeds and breaks on spaces start a
// new line at x = 0, so a line passes `maxWidth` only for a single word wider than it; carriage
// returns and code points without a glyph take no room. `kerning` is added after every glyph and
// `lineSpacing` after every line. Reuses its buffers, so a warm layout allocates nothing. One
// thread at a time.
class TextLayout
{
public:
	void Layout(std::u32string_view text, const FontGeometry& geometry, float maxWidth, float lineSpacing = 0.0f, float kerning = 0.0f);

	// The glyphs to draw, in string order; a space at a break is not among them.
	const std::vector<PlacedGlyph>& GetGlyphs() const { return m_Glyphs; }
	// Text-space units per em: 1 / (ascender - descender).
	double GetScale() const { return m_Scale; }
	// String positions of the spaces a line was broken at, ascending.
	const std::vector<uint32_t>& GetBreaks() const { return m_Breaks; }

private:
	void FindBreaks(std::u32string_view text, const FontGeometry& geometry, float maxWidth, float kerning);
	double Advance(const FontGeometry& geometry, const FontGlyph& glyph, char32_t next, float kerning) const;

	std::vector<PlacedGlyph> m_Glyphs;
	std::vector<uint32_t> m_Breaks;
	double m_Scale = 1.0;
};

} // namespace Vorna
