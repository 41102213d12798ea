#include "Vorna/Renderer/Texture.h"

#include "Gpu/ImmediateRendererTest.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace Vorna {

namespace {

using TextureMipGpuTest = TestSupport::ImmediateRendererTest;

TextureSpecification Specification(ImageFormat format, uint32_t width, uint32_t height, const char* name)
{
	TextureSpecification specification;
	specification.Format = format;
	specification.Width = width;
	specification.Height = height;
	specification.DebugName = name;
	return specification;
}

} // namespace

// Every level of a 256 x 256 RGBA texture is the 2 x 2 box filter of the level above it, read back
// level by level.
TEST_F(TextureMipGpuTest, EachLevelIsTheBoxFilterOfTheLevelAbove)
{
	constexpr uint32_t Size = 256;
	std::vector<uint8_t> pixels(size_t(Size) * Size * 4);
	uint32_t seed = 12345;
	for (uint8_t& byte : pixels)
	{
		seed = seed * 1664525u + 1013904223u;
		byte = uint8_t(seed >> 24);
	}
	const Ref<Texture2D> texture = Texture2D::Create(Specification(ImageFormat::RGBA, Size, Size, "MipChain"), Buffer(pixels.data(), pixels.size()));
	ASSERT_EQ(texture->GetMipLevelCount(), 9u);

	std::vector<uint8_t> above = ReadLevel(*texture->GetImage(), 0);
	ASSERT_EQ(above, pixels);
	for (uint32_t level = 1; level < 9; ++level)
	{
		const uint32_t side = Size >> level;
		const std::vector<uint8_t> current = ReadLevel(*texture->GetImage(), level);
		ASSERT_EQ(current.size(), size_t(side) * side * 4) << level;
		size_t mismatches = 0;
		for (uint32_t y = 0; y < side; ++y)
			for (uint32_t x = 0; x < side; ++x)
				for (uint32_t channel = 0; channel < 4; ++channel)
				{
					auto at = [&](uint32_t ax, uint32_t ay) { return int(above[(size_t(ay) * side * 2 + ax) * 4 + channel]); };
					const double box = (at(2 * x, 2 * y) + at(2 * x + 1, 2 * y) + at(2 * x, 2 * y + 1) + at(2 * x + 1, 2 * y + 1)) / 4.0;
					mismatches += std::abs(current[(size_t(y) * side + x) * 4 + channel] - box) > 1.0 ? 1 : 0;
				}
		EXPECT_EQ(mismatches, 0u) << "level " << level;
		above = current;
	}
	EXPECT_EQ(Count(LogSinceStart(), "[Renderer] [PipelineCompute] Creating compute pipeline: LinearSample\n"), 1u);
}

// Integer texels are taken, never averaged: the UInt shader writes one of the four source values.
TEST_F(TextureMipGpuTest, IntegerTexturesUseTheUIntShader)
{
	uint16_t values[16] = { 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16 };
	const Ref<Texture2D> texture = Texture2D::Create(Specification(ImageFormat::RED16UI, 4, 4, "Ids"), Buffer(values, sizeof(values)));
	const std::vector<uint8_t> level = ReadLevel(*texture->GetImage(), 1);
	ASSERT_EQ(level.size(), 2u * 2u * 2u);
	const uint16_t* texels = reinterpret_cast<const uint16_t*>(level.data());
	const uint16_t quads[4][4] = { { 1, 2, 5, 6 }, { 3, 4, 7, 8 }, { 9, 10, 13, 14 }, { 11, 12, 15, 16 } };
	for (uint32_t index = 0; index < 4; ++index)
		EXPECT_TRUE(std::find(std::begin(quads[index]), std::end(quads[index]), texels[index]) != std::end(quads[index])) << index << ": " << texels[index];
	const std::string log = LogSinceStart();
	EXPECT_EQ(Count(log, "Creating compute pipeline: LinearSampleUInt\n"), 1u);
	EXPECT_EQ(Count(log, "Creating compute pipeline: LinearSample\n"), 0u);
}

TEST_F(TextureMipGpuTest, SRGBTexturesLogTheSkip)
{
	uint32_t pixels[4] = { 0xFF0000FFu, 0xFF00FF00u, 0xFFFF0000u, 0xFFFFFFFFu };
	Texture2D::Create(Specification(ImageFormat::SRGBA, 2, 2, "Picture"), Buffer(pixels, sizeof(pixels)));
	const std::string log = LogSinceStart();
	EXPECT_EQ(Count(log, "Texture2D::GenerateMips - Skipping compute-based mip generation for SRGB/SRGBA format texture 'Picture'. SRGB formats do not support storage "
						 "image operations required for compute shaders."),
		1u);
	EXPECT_EQ(Count(log, "Creating compute pipeline"), 0u);
}

// A cube of 32 x 32 faces has 6 levels: 5 dispatches per face, 30 in all, each with its barrier
// commit; the smallest level of every face keeps the face's colour.
TEST_F(TextureMipGpuTest, CubeFacesGetTheirChains)
{
	TextureSpecification specification = Specification(ImageFormat::RGBA, 32, 32, "Cube");
	std::vector<uint32_t> faces(size_t(32) * 32 * 6);
	const uint32_t colours[6] = { 0xFF0000FFu, 0xFF00FF00u, 0xFFFF0000u, 0xFF00FFFFu, 0xFFFF00FFu, 0xFF808080u };
	for (size_t index = 0; index < faces.size(); ++index)
		faces[index] = colours[index / (32 * 32)];
	const Ref<TextureCube> cube = Ref<TextureCube>::Create(specification, Buffer(faces.data(), faces.size() * 4));
	ASSERT_EQ(cube->GetMipLevelCount(), 6u);

	Renderer::EndImmediateSubmission();
	const uint32_t queued = Renderer::GetRenderCommandQueue().GetCommandCount();
	cube->GenerateMips();
	// Begin, BeginComputePass, EndComputePass, End and Submit, and per dispatch the dispatch and its
	// barrier commit.
	EXPECT_EQ(Renderer::GetRenderCommandQueue().GetCommandCount() - queued, 5u + 2u * 30u);
	Renderer::GetRenderCommandQueue().Execute();
	Renderer::BeginImmediateSubmission();

	for (uint32_t face = 0; face < 6; ++face)
	{
		const std::vector<uint8_t> level = ReadLevel(*cube->GetImage(), 5, face);
		ASSERT_EQ(level.size(), 4u);
		uint32_t texel = 0;
		std::memcpy(&texel, level.data(), 4);
		EXPECT_EQ(texel, colours[face]) << "face " << face;
	}
}

} // namespace Vorna
