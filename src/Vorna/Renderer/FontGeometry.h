#pragma once

#include <cstdint>
#include <map>
#include <unordered_map>
#include <utility>
#include <vector>

namespace Vorna {

// A box given by its four edges.
struct FontGlyphBounds
{
	double Left = 0.0;
	double Bottom = 0.0;
	double Right = 0.0;
	double Top = 0.0;
};

// One glyph of a font atlas: where the pen moves, where its quad goes and where its texels are.
struct FontGlyph
{
	uint32_t CodePoint = 0;
	uint32_t GlyphIndex = 0; // the font file's glyph index
	double Advance = 0.0;    // em; horizontal pen movement, kerning not included
	// em, relative to the pen on the baseline, y up; all 0 for a glyph that draws nothing (space).
	// Covers the atlas box exactly, distance field margin included.
	FontGlyphBounds PlaneBounds;
	// Atlas pixels: x from the atlas' left edge, y from its row 0 (the first row of the texture),
	// growing with the glyph's y (row 0 holds the glyph's lowest texels); all 0 without a box.
	FontGlyphBounds AtlasBounds;

	bool HasBox() const { return AtlasBounds.Right > AtlasBounds.Left && AtlasBounds.Top > AtlasBounds.Bottom; }
};

// Whole-font metrics, all in em, y up from the baseline.
struct FontMetrics
{
	double EmSize = 1.0;
	double AscenderY = 0.0;  // top of the tallest letters, positive
	double DescenderY = 0.0; // bottom of descenders, negative
	double LineHeight = 0.0; // baseline-to-baseline distance
	double UnderlineY = 0.0;
	double UnderlineThickness = 0.0;
};

// The glyph data text is laid out with: metrics, glyphs by code point and kerning pairs, in em.
// Built once with a font's atlas, then only read; any thread may read it.
class FontGeometry
{
public:
	const FontMetrics& GetMetrics() const { return m_Metrics; }
	// The glyph of a code point; null when the font has none for it.
	const FontGlyph* GetGlyph(uint32_t codePoint) const;
	// All glyphs, in the order they were added (ascending code points for an atlas).
	const std::vector<FontGlyph>& GetGlyphs() const { return m_Glyphs; }
	std::vector<FontGlyph>& GetGlyphs() { return m_Glyphs; }
	// Kerning between two code points in em (0 when the font has none for the pair).
	double GetKerning(uint32_t codePoint, uint32_t nextCodePoint) const;
	// The pen movement from `codePoint` to `nextCodePoint` in em: the first glyph's advance plus the
	// pair's kerning. False, with `advance` untouched, when the first code point has no glyph.
	bool GetAdvance(double& advance, uint32_t codePoint, uint32_t nextCodePoint) const;

	void SetMetrics(const FontMetrics& metrics) { m_Metrics = metrics; }
	// Adds a glyph; a code point added twice keeps its first glyph.
	void AddGlyph(const FontGlyph& glyph);
	void SetKerning(uint32_t codePoint, uint32_t nextCodePoint, double kerning) { m_Kerning[{ codePoint, nextCodePoint }] = kerning; }
	size_t GetKerningPairCount() const { return m_Kerning.size(); }

private:
	FontMetrics m_Metrics;
	std::vector<FontGlyph> m_Glyphs;
	std::unordered_map<uint32_t, size_t> m_GlyphByCodePoint;
	std::map<std::pair<uint32_t, uint32_t>, double> m_Kerning;
};

} // namespace Vorna
