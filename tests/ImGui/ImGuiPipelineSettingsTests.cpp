#include "Vorna/ImGui/ImGuiPipelineSettings.h"
#include "Vorna/RHI/Vulkan/VulkanPipelineStates.h"

#include <imgui.h>

#include <gtest/gtest.h>

#include <cstddef>

namespace Vorna {
namespace {

// What the GPU is asked for, read in Vulkan's terms: "over" blending on target 0 only, no depth,
// nothing culled, depth clipped.
TEST(ImGuiPipelineSettings, BecomeTheVulkanStatesImGuiNeeds)
{
	const ImGuiPipelineSettings settings = MakeImGuiPipelineSettings();
	EXPECT_EQ(RHI::vulkan::convertPrimitiveType(settings.PrimitiveType), VK_PRIMITIVE_TOPOLOGY_TRIANGLE_LIST);

	const auto blend = RHI::vulkan::convertBlendState(settings.Blend);
	EXPECT_EQ(blend[0].blendEnable, VK_TRUE);
	EXPECT_EQ(blend[0].srcColorBlendFactor, VK_BLEND_FACTOR_SRC_ALPHA);
	EXPECT_EQ(blend[0].dstColorBlendFactor, VK_BLEND_FACTOR_ONE_MINUS_SRC_ALPHA);
	EXPECT_EQ(blend[0].colorBlendOp, VK_BLEND_OP_ADD);
	EXPECT_EQ(blend[0].srcAlphaBlendFactor, VK_BLEND_FACTOR_ONE);
	EXPECT_EQ(blend[0].dstAlphaBlendFactor, VK_BLEND_FACTOR_ONE_MINUS_SRC_ALPHA);
	EXPECT_EQ(blend[0].alphaBlendOp, VK_BLEND_OP_ADD);
	EXPECT_EQ(blend[0].colorWriteMask, VkColorComponentFlags(VK_COLOR_COMPONENT_R_BIT | VK_COLOR_COMPONENT_G_BIT |
															  VK_COLOR_COMPONENT_B_BIT | VK_COLOR_COMPONENT_A_BIT));
	for (size_t target = 1; target < blend.size(); ++target)
		EXPECT_EQ(blend[target].blendEnable, VK_FALSE) << "target " << target;
	EXPECT_FALSE(settings.Blend.alphaToCoverageEnable);

	const VkPipelineDepthStencilStateCreateInfo depth = RHI::vulkan::convertDepthStencilState(settings.DepthStencil);
	EXPECT_EQ(depth.depthTestEnable, VK_FALSE);
	EXPECT_EQ(depth.depthWriteEnable, VK_FALSE);
	EXPECT_EQ(depth.depthCompareOp, VK_COMPARE_OP_ALWAYS);
	EXPECT_EQ(depth.stencilTestEnable, VK_FALSE);

	const VkPipelineRasterizationStateCreateInfo raster = RHI::vulkan::convertRasterState(settings.Raster);
	EXPECT_EQ(raster.polygonMode, VK_POLYGON_MODE_FILL);
	EXPECT_EQ(raster.cullMode, VkCullModeFlags(VK_CULL_MODE_NONE));
	EXPECT_EQ(raster.frontFace, VK_FRONT_FACE_CLOCKWISE);
	EXPECT_EQ(raster.depthClampEnable, VK_FALSE) << "depth clip on";
	EXPECT_TRUE(settings.Raster.scissorEnable);
}

TEST(ImGuiPipelineSettings, SamplerClampsToTransparentBlackWithoutMipBlending)
{
	const VkSamplerCreateInfo sampler = RHI::vulkan::convertSamplerDesc(MakeImGuiSamplerDesc());
	EXPECT_EQ(sampler.minFilter, VK_FILTER_LINEAR);
	EXPECT_EQ(sampler.magFilter, VK_FILTER_LINEAR);
	EXPECT_EQ(sampler.mipmapMode, VK_SAMPLER_MIPMAP_MODE_NEAREST);
	for (VkSamplerAddressMode mode : { sampler.addressModeU, sampler.addressModeV, sampler.addressModeW })
		EXPECT_EQ(mode, VK_SAMPLER_ADDRESS_MODE_CLAMP_TO_BORDER);
	EXPECT_EQ(sampler.borderColor, VK_BORDER_COLOR_FLOAT_TRANSPARENT_BLACK);
	EXPECT_EQ(sampler.anisotropyEnable, VK_FALSE);
	EXPECT_EQ(sampler.compareEnable, VK_FALSE);
	EXPECT_EQ(sampler.mipLodBias, 0.0f);
}

TEST(ImGuiPipelineSettings, VertexAttributesMatchImDrawVert)
{
	const auto attributes = MakeImGuiVertexAttributes();
	const size_t offsets[] = { offsetof(ImDrawVert, pos), offsetof(ImDrawVert, uv), offsetof(ImDrawVert, col) };
	for (size_t index = 0; index < attributes.size(); ++index)
	{
		EXPECT_EQ(attributes[index].offset, offsets[index]) << attributes[index].name;
		EXPECT_EQ(attributes[index].elementStride, sizeof(ImDrawVert));
		EXPECT_EQ(attributes[index].bufferIndex, 0u);
		EXPECT_FALSE(attributes[index].isInstanced);
	}
	EXPECT_EQ(attributes[0].format, RHI::Format::RG32_FLOAT);
	EXPECT_EQ(attributes[1].format, RHI::Format::RG32_FLOAT);
	EXPECT_EQ(attributes[2].format, RHI::Format::RGBA8_UNORM);
}

} // namespace
} // namespace Vorna
