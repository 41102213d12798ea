#include "Vorna/RHI/Vulkan/VulkanPipelineStates.h"
#include "Vorna/RHI/Vulkan/VulkanUtils.h"

#include <gtest/gtest.h>

namespace Vorna::RHI::vulkan {
namespace {

TEST(VulkanPipelineStates, BorderColoursReadAsTheNearestCoreColour)
{
	struct Case
	{
		Color Border;
		VkBorderColor Expected;
	};
	const Case cases[] = {
		{ { 0.0f, 0.0f, 0.0f, 0.0f }, VK_BORDER_COLOR_FLOAT_TRANSPARENT_BLACK },
		{ { 1.0f, 1.0f, 1.0f, 0.0f }, VK_BORDER_COLOR_FLOAT_TRANSPARENT_BLACK },
		{ { 0.0f, 0.0f, 0.0f, 1.0f }, VK_BORDER_COLOR_FLOAT_OPAQUE_BLACK },
		{ { 1.0f, 1.0f, 1.0f, 1.0f }, VK_BORDER_COLOR_FLOAT_OPAQUE_WHITE },
	};
	for (const Case& c : cases)
	{
		SamplerDesc desc;
		desc.borderColor = c.Border;
		EXPECT_EQ(convertSamplerDesc(desc).borderColor, c.Expected) << c.Border.r << " " << c.Border.a;
	}
}

TEST(VulkanPipelineStates, RasterAndSamplerOptionsMapOneToOne)
{
	RasterState raster;
	raster.cullMode = RasterCullMode::Back;
	raster.frontCounterClockwise = true;
	raster.depthClipEnable = false;
	raster.fillMode = RasterFillMode::Wireframe;
	const VkPipelineRasterizationStateCreateInfo info = convertRasterState(raster);
	EXPECT_EQ(info.cullMode, VkCullModeFlags(VK_CULL_MODE_BACK_BIT));
	EXPECT_EQ(info.frontFace, VK_FRONT_FACE_COUNTER_CLOCKWISE);
	EXPECT_EQ(info.depthClampEnable, VK_TRUE);
	EXPECT_EQ(info.polygonMode, VK_POLYGON_MODE_LINE);

	SamplerDesc sampler;
	sampler.maxAnisotropy = 8.0f;
	sampler.addressU = SamplerAddressMode::Wrap;
	sampler.reductionType = SamplerReductionType::Comparison;
	const VkSamplerCreateInfo samplerInfo = convertSamplerDesc(sampler);
	EXPECT_EQ(samplerInfo.anisotropyEnable, VK_TRUE);
	EXPECT_EQ(samplerInfo.maxAnisotropy, 8.0f);
	EXPECT_EQ(samplerInfo.addressModeU, VK_SAMPLER_ADDRESS_MODE_REPEAT);
	EXPECT_EQ(samplerInfo.compareEnable, VK_TRUE);
	EXPECT_EQ(convertReductionType(SamplerReductionType::Maximum), VK_SAMPLER_REDUCTION_MODE_MAX);
}

TEST(VulkanPipelineStates, GeometryFormatsHaveVulkanFormats)
{
	EXPECT_EQ(convertFormat(Format::RG32_FLOAT), VK_FORMAT_R32G32_SFLOAT);
	EXPECT_EQ(convertFormat(Format::R16_UINT), VK_FORMAT_R16_UINT);
	EXPECT_EQ(convertFormat(Format::R8_UNORM), VK_FORMAT_R8_UNORM);
}

} // namespace
} // namespace Vorna::RHI::vulkan
