#include "Vorna/Renderer/TextLayout.h"

#include <cmath>

namespace Vorna {

double TextLayout::Advance(const FontGeometry& geometry, const FontGlyph& glyph, char32_t next, float kerning) const
{
	double advance = glyph.Advance;
	geometry.GetAdvance(advance, glyph.CodePoint, uint32_t(next));
	return m_Scale * advance + kerning;
}

void TextLayout::FindBreaks(std::u32string_view text, const FontGeometry& geometry, float maxWidth, float kerning)
{
	double x = 0.0;
	int64_t lastSpace = -1;
	for (size_t i = 0; i < text.size(); ++i)
	{
		const char32_t c = text[i];
		if (c == U'\r')
			continue;
		if (c == U'\n')
		{
			// A break never reaches back past a line feed: the line before it already fits.
			x = 0.0;
			lastSpace = -1;
			continue;
		}
		const FontGlyph* glyph = geometry.GetGlyph(uint32_t(c));
		if (!glyph)
			continue;
		if (c == U' ')
			lastSpace = int64_t(i);
		else if (float(m_Scale * glyph->PlaneBounds.Right + x) > maxWidth && lastSpace != -1)
		{
			// Start again after the space, on a new line at x = 0.
			m_Breaks.push_back(uint32_t(lastSpace));
			i = size_t(lastSpace);
			lastSpace = -1;
			x = 0.0;
			continue;
		}
		x += Advance(geometry, *glyph, i + 1 < text.size() ? text[i + 1] : U'\0', kerning);
	}
}

void TextLayout::Layout(std::u32string_view text, const FontGeometry& geometry, float maxWidth, float lineSpacing, float kerning)
{
	m_Glyphs.clear();
	m_Breaks.clear();
	const FontMetrics& metrics = geometry.GetMetrics();
	const double height = metrics.AscenderY - metrics.DescenderY;
	m_Scale = height > 0.0 && std::isfinite(height) ? 1.0 / height : 1.0;
	FindBreaks(text, geometry, maxWidth, kerning);

	double x = 0.0;
	double y = 0.0;
	size_t nextBreak = 0;
	for (size_t i = 0; i < text.size(); ++i)
	{
		const char32_t c = text[i];
		const bool atBreak = nextBreak < m_Breaks.size() && m_Breaks[nextBreak] == i;
		if (atBreak)
			++nextBreak;
		if (c == U'\n' || atBreak)
		{
			x = 0.0;
			y -= m_Scale * metrics.LineHeight + lineSpacing;
			continue;
		}
		const FontGlyph* glyph = geometry.GetGlyph(uint32_t(c));
		if (!glyph)
			continue;
		m_Glyphs.push_back({ glyph, x, y });
		x += Advance(geometry, *glyph, i + 1 < text.size() ? text[i + 1] : U'\0', kerning);
	}
}

} // namespace Vorna
