#include "Support/TestPaths.h"

#include <gtest/gtest.h>
#include <stb_image.h>

#include <cstring>

namespace Vorna {

TEST(ErrorTexture, TheBuildInstallsAMagentaAndBlackCheckerboard)
{
	const std::filesystem::path path = TestSupport::EditorProgramPath().parent_path() / "Data" / "Resources" / "Textures" / "ErrorTexture.png";
	int width = 0;
	int height = 0;
	int channels = 0;
	stbi_uc* pixels = stbi_load(path.c_str(), &width, &height, &channels, 4);
	ASSERT_NE(pixels, nullptr) << path;
	EXPECT_EQ(width, height);
	EXPECT_GE(width, 16);
	// Walk the top row and the diagonal: colours alternate between magenta and black in squares,
	// so both appear and every pixel is one of them, fully opaque.
	const stbi_uc magenta[] = { 255, 0, 255, 255 };
	const stbi_uc black[] = { 0, 0, 0, 255 };
	int magentaCount = 0;
	int blackCount = 0;
	for (int index = 0; index < width; ++index)
	{
		for (const stbi_uc* pixel : { pixels + index * 4, pixels + (size_t(index) * width + index) * 4 })
		{
			magentaCount += std::memcmp(pixel, magenta, 4) == 0;
			blackCount += std::memcmp(pixel, black, 4) == 0;
		}
	}
	EXPECT_EQ(magentaCount + blackCount, 2 * width) << "only magenta and black";
	EXPECT_GT(blackCount, 0) << "the top row changes colour";
	EXPECT_GT(magentaCount, 0);
	stbi_image_free(pixels);
}

} // namespace Vorna
