#include "Vorna/Project/Project.h"
#include "Vorna/Renderer/Font.h"
#include "Vorna/Renderer/FontAtlas.h"
#include "Vorna/Renderer/Renderer.h"
#include "Vorna/Renderer/Texture.h"
#include "Vorna/Scene/Renderer2DComponents.h"
#include "Vorna/Utilities/FileSystem.h"

#include "Gpu/GpuApplication.h"
#include "Support/FakeAssetManager.h"
#include "Support/LogFiles.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

namespace Vorna {

namespace {

const std::filesystem::path OpenSansPath = "/usr/share/fonts/truetype/open-sans/OpenSans-Regular.ttf";
const std::filesystem::path MonoPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"; // any font stands in for the mono font

std::vector<char> ReadFile(const std::filesystem::path& path)
{
	std::ifstream file(path, std::ios::binary);
	return { std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>() };
}

std::vector<char> ReadBack(const Ref<Texture2D>& texture)
{
	Buffer pixels;
	texture->CopyToHostBuffer(pixels);
	std::vector<char> bytes(reinterpret_cast<char*>(pixels.Data), reinterpret_cast<char*>(pixels.Data) + pixels.Size);
	pixels.Release();
	return bytes;
}

// An engine root holding the two default font files and a cache folder of its own. The engine
// root and the cache folder are looked up once per process, so every test of the process shares
// one folder named after it.
class FontTest : public TestSupport::GpuApplicationTest
{
protected:
	void SetUp() override
	{
		m_Folder = std::filesystem::temp_directory_path() / ("VornaFontTests-" + std::to_string(getpid()));
		const std::filesystem::path fonts = m_Folder / "root" / "PindoEditor" / "Resources" / "Fonts";
		std::filesystem::create_directories(fonts / "opensans");
		std::filesystem::create_directories(fonts / "SourceCodePro" / "static");
		std::filesystem::copy_file(OpenSansPath, fonts / "opensans" / "OpenSans-Regular.ttf", std::filesystem::copy_options::overwrite_existing);
		std::filesystem::copy_file(MonoPath, fonts / "SourceCodePro" / "static" / "SourceCodePro-Medium.ttf", std::filesystem::copy_options::overwrite_existing);
		setenv("OVERRIDE_SOLUTION_DIR", (m_Folder / "root").c_str(), 1);
		setenv("XDG_CACHE_HOME", (m_Folder / "cache").c_str(), 1);
		std::filesystem::remove_all(m_Folder / "cache" / "PindoEngine" / "FontAtlases");
		GpuApplicationTest::SetUp();
		Renderer::BeginImmediateSubmission();
		m_LogStart = TestSupport::ReadLogFile("VORNA.log").size();
	}
	void TearDown() override
	{
		Font::Shutdown();
		Project::SetActiveState(nullptr, nullptr);
		Renderer::EndImmediateSubmission();
		GpuApplicationTest::TearDown();
		unsetenv("OVERRIDE_SOLUTION_DIR");
		std::filesystem::remove_all(m_Folder);
	}

	std::string Log() const { return TestSupport::ReadLogFile("VORNA.log").substr(m_LogStart); }

	std::filesystem::path m_Folder;
	size_t m_LogStart = 0;
};

TEST_F(FontTest, InitBuildsTheDefaultAtlasesOnceAndThenReadsThemFromTheCache)
{
	Font::Init();
	ASSERT_TRUE(Font::GetDefaultFont());
	ASSERT_TRUE(Font::GetDefaultMonoSpacedFont());
	EXPECT_EQ(Font::GetDefaultFont()->GetAssetType(), AssetType::Font);
	EXPECT_EQ(Font::GetDefaultFont()->Handle, 0u);
	const std::filesystem::path cache = Utils::GetCacheDirectory();
	ASSERT_EQ(cache, m_Folder / "cache" / "PindoEngine" / "FontAtlases");

	std::vector<std::vector<char>> firstPixels;
	std::vector<std::filesystem::file_time_type> writeTimes;
	for (const auto& [font, fileName] : { std::pair { Font::GetDefaultFont(), "OpenSans-Regular-40.vfa" }, { Font::GetDefaultMonoSpacedFont(), "SourceCodePro-Medium-40.vfa" } })
	{
		SCOPED_TRACE(fileName);
		const std::vector<char> file = ReadFile(cache / fileName);
		ASSERT_GE(file.size(), 12u);
		AtlasHeader header;
		std::memcpy(&header, file.data(), sizeof(header));
		EXPECT_EQ(header.Reserved, 0u);
		EXPECT_EQ(header.Width, header.Height);
		EXPECT_EQ(header.Width % 4, 0u);
		ASSERT_EQ(file.size(), 12 + uint64_t(header.Width) * header.Height * 16);

		const Ref<Texture2D> atlas = font->GetAtlasTexture();
		ASSERT_TRUE(atlas);
		EXPECT_EQ(atlas->GetFormat(), ImageFormat::RGBA32F);
		EXPECT_EQ(atlas->GetWidth(), header.Width);
		EXPECT_EQ(atlas->GetSpecification().SamplerWrap, TextureWrap::Clamp);
		EXPECT_EQ(atlas->GetSpecification().DebugName, "FontAtlas");
		EXPECT_EQ(atlas->GetMipLevelCount(), 1u);
		const std::vector<char> pixels = ReadBack(atlas);
		EXPECT_TRUE(pixels.size() == file.size() - 12 && std::memcmp(pixels.data(), file.data() + 12, pixels.size()) == 0) << "the texture holds the cached pixels";
		ASSERT_NE(font->GetGeometryData()->Geometry.GetGlyph('A'), nullptr);
		firstPixels.push_back(pixels);
		writeTimes.push_back(std::filesystem::last_write_time(cache / fileName));
	}

	Font::Shutdown();
	EXPECT_FALSE(Font::GetDefaultFont());
	EXPECT_FALSE(Font::GetDefaultMonoSpacedFont());

	Font::Init();
	EXPECT_EQ(std::filesystem::last_write_time(cache / "OpenSans-Regular-40.vfa"), writeTimes[0]);
	EXPECT_EQ(std::filesystem::last_write_time(cache / "SourceCodePro-Medium-40.vfa"), writeTimes[1]);
	EXPECT_EQ(ReadBack(Font::GetDefaultFont()->GetAtlasTexture()), firstPixels[0]);
	EXPECT_EQ(ReadBack(Font::GetDefaultMonoSpacedFont()->GetAtlasTexture()), firstPixels[1]);
}

TEST_F(FontTest, TextComponentsGetTheirOwnFontOrTheDefault)
{
	Font::Init();
	const Ref<Font> defaultFont = Font::GetDefaultFont();
	Buffer bytes = FileSystem::ReadBytes(MonoPath);
	Ref<Font> custom = Ref<Font>::Create("Custom", bytes);
	bytes.Release();
	custom->Handle = AssetHandle(4242);
	Ref<TestSupport::FakeAssetManager> assets = Ref<TestSupport::FakeAssetManager>::Create();
	assets->Known[custom->Handle] = custom;
	Project::SetActiveState(Ref<Project>::Create(), assets);

	TextComponent component;
	const std::pair<AssetHandle, Ref<Font>> cases[] = {
		{ AssetHandle(0), defaultFont },
		{ AssetHandle(777), defaultFont },
		{ custom->Handle, custom },
	};
	for (const auto& [handle, expected] : cases)
	{
		component.FontHandle = handle;
		EXPECT_EQ(Font::GetFontAssetForTextComponent(component), expected) << uint64_t(handle);
	}
}

TEST_F(FontTest, AnUnreadableFontFileGivesAnErrorAndNoAtlas)
{
	Ref<Font> missing = Ref<Font>::Create(m_Folder / "NoSuchFont.ttf");
	EXPECT_FALSE(missing->GetAtlasTexture());
	EXPECT_EQ(missing->GetGeometryData()->Geometry.GetGlyph('A'), nullptr);
	const std::string junk = "not a font";
	Ref<Font> broken = Ref<Font>::Create("Broken", Buffer(const_cast<char*>(junk.data()), junk.size()));
	EXPECT_FALSE(broken->GetAtlasTexture());
	EXPECT_NE(Log().find("NoSuchFont.ttf cannot be read"), std::string::npos);
	EXPECT_NE(Log().find("Font Broken cannot be read"), std::string::npos);
}

} // namespace

} // namespace Vorna
