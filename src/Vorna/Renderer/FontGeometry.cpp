#include "Vorna/Renderer/FontGeometry.h"

namespace Vorna {

const FontGlyph* FontGeometry::GetGlyph(uint32_t codePoint) const
{
	const auto found = m_GlyphByCodePoint.find(codePoint);
	return found == m_GlyphByCodePoint.end() ? nullptr : &m_Glyphs[found->second];
}

double FontGeometry::GetKerning(uint32_t codePoint, uint32_t nextCodePoint) const
{
	const auto found = m_Kerning.find({ codePoint, nextCodePoint });
	return found == m_Kerning.end() ? 0.0 : found->second;
}

bool FontGeometry::GetAdvance(double& advance, uint32_t codePoint, uint32_t nextCodePoint) const
{
	const FontGlyph* glyph = GetGlyph(codePoint);
	if (!glyph)
		return false;
	advance = glyph->Advance + GetKerning(codePoint, nextCodePoint);
	return true;
}

void FontGeometry::AddGlyph(const FontGlyph& glyph)
{
	if (m_GlyphByCodePoint.contains(glyph.CodePoint))
		return;
	m_GlyphByCodePoint.emplace(glyph.CodePoint, m_Glyphs.size());
	m_Glyphs.push_back(glyph);
}

} // namespace Vorna
