#include "Vorna/Renderer/MipGeneration.h"

#include <gtest/gtest.h>

#include <vector>

namespace Vorna {

namespace {

struct ExpectedDispatch
{
	float Width;
	float Height;
	uint32_t GroupsX;
	uint32_t GroupsY;
};

void ExpectDispatches(uint32_t width, uint32_t height, uint32_t mips, const std::vector<ExpectedDispatch>& expected)
{
	const std::vector<MipDispatch> dispatches = Utils::CalculateMipDispatches(width, height, mips);
	ASSERT_EQ(dispatches.size(), expected.size());
	for (size_t index = 0; index < expected.size(); ++index)
	{
		const MipDispatch& dispatch = dispatches[index];
		SCOPED_TRACE(testing::Message() << width << "x" << height << " level " << index + 1);
		EXPECT_EQ(dispatch.Level, index + 1);
		EXPECT_EQ(dispatch.PushConstants.SourceMip, index);
		EXPECT_FLOAT_EQ(dispatch.PushConstants.TexelSize.x, 1.0f / expected[index].Width);
		EXPECT_FLOAT_EQ(dispatch.PushConstants.TexelSize.y, 1.0f / expected[index].Height);
		EXPECT_EQ(dispatch.WorkGroups, glm::uvec3(expected[index].GroupsX, expected[index].GroupsY, 1));
	}
}

} // namespace

TEST(MipGeneration, DispatchTableFollowsTheHalvedSizes)
{
	ExpectDispatches(256, 256, 9,
		{ { 128, 128, 16, 16 }, { 64, 64, 8, 8 }, { 32, 32, 4, 4 }, { 16, 16, 2, 2 }, { 8, 8, 1, 1 }, { 4, 4, 1, 1 }, { 2, 2, 1, 1 }, { 1, 1, 1, 1 } });
	// Sizes halve in floating point: the texel sizes follow 12.5 x 7.5 and smaller, not rounded.
	ExpectDispatches(100, 60, 6, { { 50, 30, 7, 4 }, { 25, 15, 4, 2 }, { 12.5f, 7.5f, 2, 1 }, { 6.25f, 3.75f, 1, 1 }, { 3.125f, 1.875f, 1, 1 } });
	ExpectDispatches(64, 64, 1, {});
	ExpectDispatches(64, 64, 0, {});
}

TEST(MipGeneration, IntegerFormatsTakeTheUIntShader)
{
	for (ImageFormat format : { ImageFormat::RED8UI, ImageFormat::RED16UI, ImageFormat::RED32UI, ImageFormat::DEPTH32FSTENCIL8UINT })
		EXPECT_STREQ(Utils::LinearSampleShaderName(format), "LinearSampleUInt") << uint32_t(format);
	for (ImageFormat format : { ImageFormat::RGBA, ImageFormat::RGBA16F, ImageFormat::RGBA32F, ImageFormat::RED8UN, ImageFormat::RED32F })
		EXPECT_STREQ(Utils::LinearSampleShaderName(format), "LinearSample") << uint32_t(format);
}

} // namespace Vorna
