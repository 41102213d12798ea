#include "Vorna/Renderer/TextureImporter.h"
#include "Vorna/Utilities/FileSystem.h"

#include "Support/TemporaryFolder.h"

#include <gtest/gtest.h>
#include <stb_image_write.h>

#include <cstring>
#include <vector>

namespace Vorna {

namespace {

class TextureImporterTest : public TestSupport::TemporaryFolderTest
{
protected:
	// A 3x2 RGB PNG (three channels on disk, four after decoding) and a 2x2 HDR image.
	void SetUp() override
	{
		TemporaryFolderTest::SetUp();
		const uint8_t rgb[] = { 255, 0, 0, 0, 255, 0, 0, 0, 255, 10, 20, 30, 40, 50, 60, 70, 80, 90 };
		m_Png = m_Root / "small.png";
		ASSERT_NE(stbi_write_png(m_Png.c_str(), 3, 2, 3, rgb, 3 * 3), 0);
		const float hdr[] = { 0.5f, 1.0f, 2.0f, 4.0f, 8.0f, 0.25f, 1.0f, 1.0f, 1.0f, 3.0f, 2.0f, 1.0f };
		m_Hdr = m_Root / "small.hdr";
		ASSERT_NE(stbi_write_hdr(m_Hdr.c_str(), 2, 2, 3, hdr), 0);
	}

	std::filesystem::path m_Png;
	std::filesystem::path m_Hdr;
};

} // namespace

TEST_F(TextureImporterTest, DecodesToFourChannelsInTheFormatTheDataAndRequestGive)
{
	struct Row
	{
		bool Hdr;
		ImageFormat Request;
		ImageFormat Decoded;
		uint64_t Bytes;
	};
	const Row rows[] = { { false, ImageFormat::RGBA, ImageFormat::RGBA, 3 * 2 * 4 }, { false, ImageFormat::SRGB, ImageFormat::SRGBA, 3 * 2 * 4 },
		{ false, ImageFormat::SRGBA, ImageFormat::SRGBA, 3 * 2 * 4 }, { true, ImageFormat::SRGB, ImageFormat::RGBA32F, 2 * 2 * 16 },
		{ true, ImageFormat::RGBA, ImageFormat::RGBA32F, 2 * 2 * 16 } };
	for (const Row& row : rows)
	{
		for (bool fromMemory : { false, true })
		{
			ImageFormat format = row.Request;
			uint32_t width = 0;
			uint32_t height = 0;
			const std::filesystem::path& path = row.Hdr ? m_Hdr : m_Png;
			Buffer pixels;
			if (fromMemory)
			{
				Buffer encoded = FileSystem::ReadBytes(path);
				pixels = TextureImporter::ToBufferFromMemory(encoded, format, width, height);
				encoded.Release();
			}
			else
				pixels = TextureImporter::ToBufferFromFile(path, format, width, height);
			ASSERT_TRUE(pixels) << path << (fromMemory ? " from memory" : "");
			EXPECT_EQ(format, row.Decoded);
			EXPECT_EQ(pixels.Size, row.Bytes);
			EXPECT_EQ(width, row.Hdr ? 2u : 3u);
			EXPECT_EQ(height, 2u);
			if (!row.Hdr)
			{
				const uint8_t fourth[] = { 10, 20, 30, 255 }; // second row's first pixel, alpha added
				EXPECT_EQ(std::memcmp(pixels.Data + 3 * 4, fourth, 4), 0);
			}
			pixels.Release();
		}
	}
}

TEST_F(TextureImporterTest, FailuresReturnNothingAndKeepTheSize)
{
	ImageFormat format = ImageFormat::SRGB;
	uint32_t width = 7;
	uint32_t height = 9;
	EXPECT_FALSE(TextureImporter::ToBufferFromFile(m_Root / "missing.png", format, width, height));
	EXPECT_EQ(format, ImageFormat::SRGB);
	EXPECT_EQ(width, 7u);

	std::vector<uint8_t> garbage(64, 0x5A);
	EXPECT_FALSE(TextureImporter::ToBufferFromMemory(Buffer(garbage.data(), garbage.size()), format, width, height));
	EXPECT_EQ(format, ImageFormat::SRGBA) << "the memory path stores its format before decoding";
	EXPECT_EQ(height, 9u);
	EXPECT_FALSE(TextureImporter::ToBufferFromMemory(Buffer(), format, width, height));
}

} // namespace Vorna
