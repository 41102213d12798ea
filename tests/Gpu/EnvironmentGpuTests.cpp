#include "Vorna/Renderer/Environment.h"
#include "Vorna/Renderer/ShaderLibrary.h"
#include "Vorna/Renderer/Texture.h"

#include "Gpu/ImmediateRendererTest.h"

#include <glm/gtc/packing.hpp>
#include <gtest/gtest.h>
#include <stb_image_write.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <vector>

namespace Vorna {

namespace {

// Lavapipe runs on the CPU: the tests build environments of 128 texels a side.
constexpr uint32_t Resolution = 128;

class EnvironmentGpuTest : public TestSupport::ImmediateRendererTest
{
protected:
	void SetUp() override
	{
		ImmediateRendererTest::SetUp();
		for (const char* name : { "EquirectangularToCubeMap", "EnvironmentMipFilter", "EnvironmentIrradiance", "PreethamSky" })
			Renderer::GetShaderLibrary()->Load(std::string("Resources/Shaders/") + name + ".glsl");
		Renderer::GetConfig().EnvironmentMapResolution = Resolution;
		m_Folder = std::filesystem::temp_directory_path() / ::testing::UnitTest::GetInstance()->current_test_info()->name();
		std::filesystem::create_directories(m_Folder);
	}

	// A sky from bright blue overhead to dark brown below, with a warm band toward +Z.
	std::filesystem::path WriteSky()
	{
		constexpr int Width = 128, Height = 64;
		std::vector<float> pixels(size_t(Width) * Height * 3);
		for (int y = 0; y < Height; ++y)
			for (int x = 0; x < Width; ++x)
			{
				const float up = 1.0f - float(y) / float(Height - 1);
				const float band = std::exp(-std::pow((float(x) - Width / 2.0f) / 10.0f, 2.0f));
				float* pixel = &pixels[(size_t(y) * Width + x) * 3];
				pixel[0] = 0.2f + 0.3f * up + 2.0f * band;
				pixel[1] = 0.15f + 0.5f * up + 1.0f * band;
				pixel[2] = 0.1f + 1.5f * up;
			}
		const std::filesystem::path path = m_Folder / "sky.hdr";
		EXPECT_NE(stbi_write_hdr(path.c_str(), Width, Height, 3, pixels.data()), 0);
		return path;
	}

	// Mip `mip` of one face as RGB floats.
	std::vector<glm::vec3> ReadFace(const TextureCube& cube, uint32_t face, uint32_t mip = 0)
	{
		const std::vector<uint8_t> bytes = ReadLevel(*cube.GetImage(), mip, face);
		std::vector<glm::vec3> texels(bytes.size() / 8);
		for (size_t index = 0; index < texels.size(); ++index)
		{
			const auto* halves = reinterpret_cast<const uint16_t*>(bytes.data() + index * 8);
			texels[index] = { glm::unpackHalf1x16(halves[0]), glm::unpackHalf1x16(halves[1]), glm::unpackHalf1x16(halves[2]) };
		}
		return texels;
	}

	static float MeanBrightness(const std::vector<glm::vec3>& texels)
	{
		float sum = 0.0f;
		for (const glm::vec3& texel : texels)
			sum += texel.r + texel.g + texel.b;
		return texels.empty() ? 0.0f : sum / float(texels.size());
	}

	std::filesystem::path m_Folder;
};

} // namespace

// Radiance and irradiance cubes of a sky: every face lit, the irradiance smooth.
TEST_F(EnvironmentGpuTest, AnHdrFileBecomesRadianceAndIrradianceCubes)
{
	const auto [radiance, irradiance] = Renderer::CreateEnvironmentMap(WriteSky().string());
	ASSERT_TRUE(radiance && irradiance);
	ASSERT_NE(radiance, Renderer::GetBlackCubeTexture());
	EXPECT_EQ(radiance->GetWidth(), Resolution);
	EXPECT_EQ(radiance->GetMipLevelCount(), 8u);
	EXPECT_EQ(irradiance->GetWidth(), 32u);

	float largest = 0.0f;
	for (uint32_t face = 0; face < 6; ++face)
	{
		EXPECT_GT(MeanBrightness(ReadFace(*radiance, face)), 0.1f) << "radiance face " << face;
		EXPECT_GT(MeanBrightness(ReadFace(*radiance, face, 7)), 0.1f) << "roughest radiance level, face " << face;
		for (const glm::vec3& texel : ReadFace(*irradiance, face))
			largest = std::max({ largest, texel.r, texel.g, texel.b });
	}
	ASSERT_GT(largest, 0.1f);
	// Neighbouring irradiance texels of a face differ by less than 5 % of the brightest channel.
	const float bound = 0.05f * largest;
	for (uint32_t face = 0; face < 6; ++face)
	{
		const std::vector<glm::vec3> texels = ReadFace(*irradiance, face);
		EXPECT_GT(MeanBrightness(texels), 0.1f) << "irradiance face " << face;
		float worst = 0.0f;
		for (uint32_t y = 0; y < 32; ++y)
			for (uint32_t x = 0; x < 32; ++x)
			{
				const glm::vec3 here = texels[y * 32 + x];
				if (x + 1 < 32)
					worst = std::max(worst, glm::length(texels[y * 32 + x + 1] - here));
				if (y + 1 < 32)
					worst = std::max(worst, glm::length(texels[(y + 1) * 32 + x] - here));
			}
		EXPECT_LT(worst, bound) << "irradiance face " << face;
	}
}

TEST_F(EnvironmentGpuTest, ABrokenFileGivesTheBlackCubeTwice)
{
	const std::filesystem::path broken = m_Folder / "broken.hdr";
	std::ofstream(broken) << "#?RADIANCE\nnot an image";
	const auto [radiance, irradiance] = Renderer::CreateEnvironmentMap(broken.string());
	EXPECT_EQ(radiance, Renderer::GetBlackCubeTexture());
	EXPECT_EQ(irradiance, Renderer::GetBlackCubeTexture());
	EXPECT_EQ(Count(LogSinceStart(), "Failed to load environment map: " + broken.string() + "\n"), 1u);
}

// Switched off, nothing is built: the same black cube twice. The sky is built all the same.
TEST_F(EnvironmentGpuTest, SwitchedOffGivesTheBlackCubeTwiceButTheSkyIsBuilt)
{
	Renderer::GetConfig().ComputeEnvironmentMaps = false;
	const size_t cubes = TextureCube::GetLiveCubeCount();
	const auto [radiance, irradiance] = Renderer::CreateEnvironmentMap(WriteSky().string());
	EXPECT_EQ(radiance, Renderer::GetBlackCubeTexture());
	EXPECT_EQ(radiance, irradiance);
	EXPECT_EQ(TextureCube::GetLiveCubeCount(), cubes);

	const Ref<TextureCube> sky = Renderer::CreatePreethamSky(2.0f, 0.0f, 0.8f);
	ASSERT_TRUE(sky);
	EXPECT_EQ(sky->GetWidth(), Resolution);
	EXPECT_GT(MeanBrightness(ReadFace(*sky, 2)), 0.1f) << "the sky overhead";
	for (uint32_t face = 0; face < 6; ++face)
		EXPECT_GT(MeanBrightness(ReadFace(*sky, face, 7)), 0.0f) << "face " << face;
	Renderer::GetConfig().ComputeEnvironmentMaps = true;
}

} // namespace Vorna
