#include "Vorna/Renderer/ImageCommands.h"

#include <gtest/gtest.h>

namespace Vorna {

namespace {

ImageSpecification Spec(uint32_t width, uint32_t height, ImageFormat format = ImageFormat::RGBA, ImageUsage usage = ImageUsage::Storage)
{
	ImageSpecification specification;
	specification.Width = width;
	specification.Height = height;
	specification.Format = format;
	specification.Usage = usage;
	return specification;
}

} // namespace

TEST(ImageBlitPlan, PathTable)
{
	// Same format and size: a copy whatever the usage, mips or layers.
	ImageSpecification layered = Spec(256, 256, ImageFormat::RGBA, ImageUsage::Texture);
	layered.Mips = 9;
	layered.Layers = 4;
	EXPECT_TRUE(Utils::PlanBlit(Spec(256, 256), layered).Copy);

	const struct
	{
		ImageSpecification Source;
		ImageSpecification Destination;
		const char* Shader;
		glm::uvec3 Groups;
	} cases[] = {
		{ Spec(1024, 768), Spec(256, 256), "LinearSample", { 32, 32, 1 } },
		{ Spec(64, 64), Spec(9, 17), "LinearSample", { 2, 3, 1 } },
		{ Spec(64, 64), Spec(1, 1), "LinearSample", { 1, 1, 1 } },
		{ Spec(256, 256), Spec(256, 256, ImageFormat::RGBA16F), "LinearSample", { 32, 32, 1 } },
		{ Spec(64, 64, ImageFormat::RED32UI), Spec(32, 32, ImageFormat::RED32UI), "LinearSampleUInt", { 4, 4, 1 } },
	};
	for (const auto& c : cases)
	{
		SCOPED_TRACE(testing::Message() << c.Destination.Width << "x" << c.Destination.Height);
		const BlitPlan plan = Utils::PlanBlit(c.Source, c.Destination);
		EXPECT_FALSE(plan.Copy);
		EXPECT_STREQ(plan.Shader, c.Shader);
		EXPECT_EQ(plan.WorkGroups, c.Groups);
		EXPECT_FLOAT_EQ(plan.PushConstants.TexelSize.x, 1.0f / float(c.Destination.Width));
		EXPECT_FLOAT_EQ(plan.PushConstants.TexelSize.y, 1.0f / float(c.Destination.Height));
		EXPECT_EQ(plan.PushConstants.SourceMip, 0u);
	}
}

TEST(ImageBlitPlanDeathTest, ResamplingNeedsAStorageDestination)
{
	EXPECT_DEATH(Utils::PlanBlit(Spec(256, 256), Spec(256, 256, ImageFormat::RGBA16F, ImageUsage::Texture)),
		"Renderer::BlitImage requires destination image Usage=Storage when scaling/copying via compute.");
}

} // namespace Vorna
