#include "Vorna/ImGui/ImGuiFonts.h"

#include "ImGui/ImGuiContextFixture.h"
#include "Vorna/Core/Log.h"

#include "Support/LogFiles.h"
#include "Support/TestPaths.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace Vorna {
namespace {

using ImGuiEx::Fonts;

// The fonts the build lays out in the editor program's engine root.
std::filesystem::path BuiltFontsFolder()
{
	return TestSupport::EditorProgramPath().parent_path() / "Data" / "Resources" / "Fonts";
}

struct ImGuiFontsTest : Testing::ImGuiContextFixture
{
	ImGuiFontsTest() { Fonts::Clear(); }
	~ImGuiFontsTest() override { Fonts::Clear(); }

	void BeginFrame()
	{
		ImGui::NewFrame();
		m_InFrame = true;
	}
	void TearDown() override
	{
		if (m_InFrame)
			ImGui::EndFrame();
	}

	bool m_InFrame = false;
};

TEST_F(ImGuiFontsTest, EditorSetLoadsEveryNamedFontAtItsFixedSize)
{
	LoadVornaFontsFrom(BuiltFontsFolder());

	const std::pair<const char*, float> expected[] = {
		{ "Bold", 18.0f }, { "Large", 24.0f }, { "Default", 15.0f }, { "FontAwesome", 15.0f }, { "Medium", 18.0f },
		{ "Small", 12.0f }, { "ExtraSmall", 10.0f }, { "BoldTitle", 16.0f }, { "Italic", 15.0f }, { "SplashTitle", 56.0f },
		{ "SplashSubtitle", 32.0f }, { "SplashStatus", 24.0f }, { "Mono", 14.0f },
	};
	for (const auto& [name, size] : expected)
	{
		ASSERT_TRUE(Fonts::Has(name)) << name;
		EXPECT_FLOAT_EQ(Fonts::Get(name)->LegacySize, size) << name;
	}

	// The icons and the fallback glyphs are merged into "Default", which is ImGui's default font.
	ImFont* font = Fonts::Get("Default");
	EXPECT_EQ(Fonts::Get("FontAwesome"), font);
	EXPECT_EQ(ImGui::GetIO().FontDefault, font);
	EXPECT_TRUE(font->IsGlyphInFont(0xF000)) << "Font Awesome's first icon";
	EXPECT_TRUE(font->IsGlyphInFont(0x2603)) << "a snowman from DejaVu Sans, which Roboto lacks";
	EXPECT_FALSE(Fonts::Get("Bold")->IsGlyphInFont(0xF000)) << "icons go into Default only";
}

TEST_F(ImGuiFontsTest, DuplicateNameWarnsAndKeepsTheFirstFont)
{
	Log::Init();
	const std::string bold = (BuiltFontsFolder() / "Roboto" / "Roboto-Bold.ttf").string();
	Fonts::Add({ .FontName = "Bold", .FilePath = bold, .Size = 18.0f });
	ImFont* first = Fonts::Get("Bold");
	const int fontCount = ImGui::GetIO().Fonts->Fonts.Size;

	Fonts::Add({ .FontName = "Bold", .FilePath = bold, .Size = 30.0f });

	EXPECT_EQ(Fonts::Get("Bold"), first);
	EXPECT_FLOAT_EQ(first->LegacySize, 18.0f);
	EXPECT_EQ(ImGui::GetIO().Fonts->Fonts.Size, fontCount) << "nothing loaded for the duplicate";
	EXPECT_NE(TestSupport::ReadLogFile("VORNA.log").find("Tried to add font with name 'Bold' but that name is already taken!"), std::string::npos);
}

// ImGui reads a font's glyph ranges long after Add returns; a caller may reuse its list's memory.
TEST_F(ImGuiFontsTest, GlyphRangesAreTheCallersAtTheTimeOfAdd)
{
	const std::string regular = (BuiltFontsFolder() / "Roboto" / "Roboto-Regular.ttf").string();
	uint32_t ranges[] = { 0x0020, 0x007F, 0 };
	Fonts::Add({ .FontName = "Latin", .FilePath = regular, .GlyphRanges = ranges });
	ranges[0] = 0x0400;
	ranges[1] = 0x04FF;
	Fonts::Add({ .FontName = "Cyrillic", .FilePath = regular, .GlyphRanges = ranges });

	auto firstRange = [](const char* name) {
		const ImWchar* glyphs = Fonts::Get(name)->Sources[0]->GlyphRanges;
		return std::pair<uint32_t, uint32_t>(glyphs[0], glyphs[1]);
	};
	EXPECT_EQ(firstRange("Latin"), (std::pair<uint32_t, uint32_t>(0x0020, 0x007F)));
	EXPECT_EQ(firstRange("Cyrillic"), (std::pair<uint32_t, uint32_t>(0x0400, 0x04FF)));
}

TEST_F(ImGuiFontsTest, PushFontOfAnUnknownNameTakesTheDefaultAtItsLoadedSize)
{
	LoadVornaFontsFrom(BuiltFontsFolder());
	BeginFrame();
	Fonts::PushFont("Bold");
	ImFont* before = ImGui::GetFont();

	Fonts::PushFont("NoSuchFont");
	EXPECT_EQ(ImGui::GetFont(), Fonts::Get("Default"));
	EXPECT_FLOAT_EQ(ImGui::GetFontSize(), 15.0f);

	Fonts::PopFont();
	EXPECT_EQ(ImGui::GetFont(), before);
	Fonts::PopFont();
}

using ImGuiFontsDeathTest = ImGuiFontsTest;

TEST_F(ImGuiFontsDeathTest, MissingCoreFileEndsTheProgramButAMissingFallbackDoesNot)
{
	const std::filesystem::path folder = std::filesystem::temp_directory_path() / "ImGuiFontsDeathTest";
	std::filesystem::remove_all(folder);
	std::filesystem::copy(BuiltFontsFolder(), folder, std::filesystem::copy_options::recursive);

	std::filesystem::remove(folder / "Fallback" / "DejaVuSans.ttf");
	LoadVornaFontsFrom(folder);
	EXPECT_TRUE(Fonts::Has("Mono")) << "the fallback is skipped silently";

	Fonts::Clear();
	std::filesystem::remove(folder / "Roboto" / "Roboto-Italic.ttf");
	EXPECT_DEATH(LoadVornaFontsFrom(folder), "Failed to load font file!");
	std::filesystem::remove_all(folder);
}

TEST_F(ImGuiFontsDeathTest, GetOfAnUnknownNameIsFatal)
{
	EXPECT_DEATH(Fonts::Get("NoSuchFont"), "Failed to find font with that name!");
}

} // namespace
} // namespace Vorna
