#include "Vorna/Renderer/Font.h"
#include "Vorna/Renderer/FontAtlas.h"

#include "Gpu/Renderer2DFixture.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>

namespace Vorna {

namespace {

using TestSupport::IsColour;

const std::filesystem::path OpenSansPath = "/usr/share/fonts/truetype/open-sans/OpenSans-Regular.ttf";
const std::filesystem::path DejaVuPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

// Text drawn with OpenSans as the default font; atlases are cached in a folder of the test's own.
class Renderer2DTextGpuTest : public TestSupport::Renderer2DTest
{
protected:
	void SetUp() override
	{
		m_Cache = std::filesystem::temp_directory_path() / ("VornaRenderer2DText-" + std::to_string(getpid()));
		setenv("XDG_CACHE_HOME", m_Cache.c_str(), 1);
		Renderer2DTest::SetUp();
		m_Font = Ref<Font>::Create(OpenSansPath);
		ASSERT_TRUE(m_Font->GetAtlasTexture());
		Font::SetDefaultFont(m_Font);
	}
	void TearDown() override
	{
		Font::Shutdown();
		m_Font = nullptr;
		Renderer2DTest::TearDown();
		std::filesystem::remove_all(m_Cache);
	}

	const FontGeometry& Geometry() const { return m_Font->GetGeometryData()->Geometry; }
	double Scale() const { return 1.0 / (Geometry().GetMetrics().AscenderY - Geometry().GetMetrics().DescenderY); }

	std::filesystem::path m_Cache;
	Ref<Font> m_Font;
};

} // namespace

// "Hello" in the default font: five glyph quads, each at the pen position the font's advances
// and kerning give, sampling the atlas in slot 0; drawn, the letters show in white.
TEST_F(Renderer2DTextGpuTest, HelloGivesFiveGlyphQuadsPlacedByTheAdvances)
{
	const glm::vec3 origin(-0.95f, -0.2f, 0.0f);
	DrawFrame([&](Renderer2D& renderer) { renderer.DrawString("Hello", origin, 100.0f, glm::vec4(1.0f)); });
	EXPECT_EQ(m_Renderer->GetDrawStats().QuadCount, 5u);
	const auto vertices = m_Renderer->GetTextVertices();
	ASSERT_EQ(vertices.size(), 20u);
	EXPECT_EQ(m_Renderer->GetFontAtlasSlot(0), m_Font->GetAtlasTexture());

	const std::u32string text = U"Hello";
	double pen = 0.0;
	for (size_t index = 0; index < text.size(); ++index)
	{
		const FontGlyph* glyph = Geometry().GetGlyph(text[index]);
		ASSERT_NE(glyph, nullptr);
		const Renderer2D::TextVertex& bottomLeft = vertices[index * 4];
		const Renderer2D::TextVertex& topRight = vertices[index * 4 + 2];
		EXPECT_NEAR(bottomLeft.Position.x, origin.x + glyph->PlaneBounds.Left * Scale() + pen, 1e-5) << "glyph " << index;
		EXPECT_NEAR(bottomLeft.Position.y, origin.y + glyph->PlaneBounds.Bottom * Scale(), 1e-5);
		EXPECT_NEAR(topRight.Position.x, origin.x + glyph->PlaneBounds.Right * Scale() + pen, 1e-5);
		EXPECT_NEAR(bottomLeft.TexCoord.x, glyph->AtlasBounds.Left / m_Font->GetAtlasTexture()->GetWidth(), 1e-6);
		EXPECT_EQ(bottomLeft.TexIndex, 0.0f);
		double advance = 0.0;
		ASSERT_TRUE(Geometry().GetAdvance(advance, text[index], index + 1 < text.size() ? text[index + 1] : 0));
		pen += advance * Scale();
	}

	// The "H" stands from column 2 upward from row 38 (the baseline at y = -0.2): its left stem is lit.
	uint32_t lit = 0;
	for (uint32_t row = 20; row < 39; ++row)
		for (uint32_t column = 0; column < Size; ++column)
			lit += Pixel(column, row)[0] > 200 ? 1 : 0;
	EXPECT_GT(lit, 60u) << "letters are drawn";
	EXPECT_TRUE(IsColour(Pixel(32, 50), Clear, Clear, Clear)) << "below the baseline of letters without descenders";
}

// Ill-formed UTF-8 draws without error: the letters around it are placed, and the replacement
// character is drawn only when the font has it. An empty string takes no atlas slot.
TEST_F(Renderer2DTextGpuTest, IllFormedBytesDrawWithoutError)
{
	const bool hasReplacement = Geometry().GetGlyph(0xFFFD) != nullptr;
	DrawFrame([](Renderer2D& renderer) {
		renderer.DrawString("", glm::vec3(0.0f), 10.0f);
		EXPECT_EQ(renderer.GetFontAtlasSlot(0), nullptr);
		renderer.DrawString("A\xC0\xAF" "B\xED\xA0\x80\xF0\x9F", glm::vec3(-0.5f, 0.0f, 0.0f), 10.0f);
	});
	EXPECT_EQ(m_Renderer->GetDrawStats().QuadCount, 2u + (hasReplacement ? 6u : 0u));
	EXPECT_EQ(m_Renderer->GetDrawStats().DrawCalls, 1u);
}

// Two calls with one font share slot 0; a second font takes slot 1, and both are drawn.
TEST_F(Renderer2DTextGpuTest, TwoFontsTakeSlotsZeroAndOne)
{
	const Ref<Font> other = Ref<Font>::Create(DejaVuPath);
	ASSERT_TRUE(other->GetAtlasTexture());
	DrawFrame([&](Renderer2D& renderer) {
		renderer.DrawString("ab", m_Font, glm::vec3(-0.9f, 0.5f, 0.0f), 10.0f);
		renderer.DrawString("cd", m_Font, glm::vec3(-0.9f, 0.0f, 0.0f), 10.0f);
		renderer.DrawString("ef", other, glm::vec3(-0.9f, -0.5f, 0.0f), 10.0f);
	});
	const auto vertices = m_Renderer->GetTextVertices();
	ASSERT_EQ(vertices.size(), 24u);
	for (uint32_t glyph = 0; glyph < 6; ++glyph)
		EXPECT_EQ(vertices[glyph * 4].TexIndex, glyph < 4 ? 0.0f : 1.0f) << "glyph " << glyph;
	EXPECT_EQ(m_Renderer->GetFontAtlasSlot(0), m_Font->GetAtlasTexture());
	EXPECT_EQ(m_Renderer->GetFontAtlasSlot(1), other->GetAtlasTexture());
	EXPECT_EQ(m_Renderer->GetDrawStats().DrawCalls, 1u);
}

} // namespace Vorna
