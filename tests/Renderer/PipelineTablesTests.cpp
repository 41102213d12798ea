#include "Vorna/Renderer/Framebuffer.h"
#include "Vorna/Renderer/MeshDrawCommand.h"
#include "Vorna/Renderer/Pipeline.h"
#include "Vorna/Renderer/PipelineCompute.h"
#include "Vorna/Renderer/Renderer.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace Vorna {

namespace {

using RHI::BlendFactor;

FramebufferSpecification ColorTargets(uint32_t count, FramebufferBlendMode mode)
{
	FramebufferSpecification specification;
	for (uint32_t index = 0; index < count; ++index)
	{
		FramebufferTextureSpecification attachment(ImageFormat::RGBA);
		attachment.BlendMode = mode;
		specification.Attachments.push_back(attachment);
	}
	specification.Attachments.emplace_back(ImageFormat::DEPTH32F);
	return specification;
}

uint32_t Word(const std::vector<uint8_t>& block, size_t word)
{
	uint32_t value = 0;
	std::memcpy(&value, block.data() + word * 4, 4);
	return value;
}

} // namespace

TEST(PipelineTablesTest, BlendFollowsTheFramebufferSpecification)
{
	FramebufferSpecification swapChain = ColorTargets(3, FramebufferBlendMode::OneZero);
	swapChain.SwapChainTarget = true;
	const RHI::BlendState swapChainBlend = MakeFramebufferBlendState(swapChain, 1);
	EXPECT_TRUE(swapChainBlend.targets[0].blendEnable);
	EXPECT_EQ(swapChainBlend.targets[0].srcBlend, BlendFactor::SrcAlpha);
	EXPECT_EQ(swapChainBlend.targets[0].destBlend, BlendFactor::InvSrcAlpha);
	EXPECT_EQ(swapChainBlend.targets[0].srcBlendAlpha, BlendFactor::One);
	EXPECT_EQ(swapChainBlend.targets[0].destBlendAlpha, BlendFactor::Zero);
	EXPECT_FALSE(swapChainBlend.targets[1].blendEnable) << "render target 0 only";

	FramebufferSpecification off = ColorTargets(2, FramebufferBlendMode::SrcAlphaOneMinusSrcAlpha);
	off.Blend = false;
	for (const RHI::BlendState::RenderTarget& target : MakeFramebufferBlendState(off, 2).targets)
		EXPECT_FALSE(target.blendEnable);

	struct Row
	{
		FramebufferBlendMode Mode;
		BlendFactor Source, Destination, AlphaSource, AlphaDestination;
	};
	const Row rows[] = {
		{ FramebufferBlendMode::OneZero, BlendFactor::One, BlendFactor::Zero, BlendFactor::One, BlendFactor::Zero },
		{ FramebufferBlendMode::SrcAlphaOneMinusSrcAlpha, BlendFactor::SrcAlpha, BlendFactor::InvSrcAlpha, BlendFactor::SrcAlpha, BlendFactor::InvSrcAlpha },
		{ FramebufferBlendMode::ZeroSrcColor, BlendFactor::Zero, BlendFactor::SrcColor, BlendFactor::One, BlendFactor::Zero },
	};
	for (const Row& row : rows)
	{
		const RHI::BlendState blend = MakeFramebufferBlendState(ColorTargets(2, row.Mode), 2);
		for (uint32_t index = 0; index < 2; ++index)
		{
			const RHI::BlendState::RenderTarget& target = blend.targets[index];
			EXPECT_TRUE(target.blendEnable);
			EXPECT_EQ(target.srcBlend, row.Source) << uint32_t(row.Mode);
			EXPECT_EQ(target.destBlend, row.Destination) << uint32_t(row.Mode);
			EXPECT_EQ(target.srcBlendAlpha, row.AlphaSource) << uint32_t(row.Mode);
			EXPECT_EQ(target.destBlendAlpha, row.AlphaDestination) << uint32_t(row.Mode);
		}
		EXPECT_FALSE(blend.targets[2].blendEnable) << "targets past the colour images keep the defaults";
	}
	// The specification's mode overrides every attachment's.
	FramebufferSpecification overridden = ColorTargets(1, FramebufferBlendMode::OneZero);
	overridden.BlendMode = FramebufferBlendMode::ZeroSrcColor;
	EXPECT_EQ(MakeFramebufferBlendState(overridden, 1).targets[0].destBlend, BlendFactor::SrcColor);
}

TEST(PipelineTablesDeathTest, AdditiveBlendIsABrokenInvariant)
{
	EXPECT_DEATH(MakeFramebufferBlendState(ColorTargets(1, FramebufferBlendMode::Additive), 1), "Verify Failed");
}

TEST(PipelineTablesTest, VertexLayoutsLayOutOffsetsAndStride)
{
	const VertexBufferLayout layout = { { ShaderDataType::Float3, "a_Position" }, { ShaderDataType::Float4, "a_Color" }, { ShaderDataType::Float2, "a_TexCoord" },
										{ ShaderDataType::Float, "a_TexIndex" }, { ShaderDataType::Float, "a_Tiling" } };
	std::vector<uint32_t> offsets;
	for (const VertexBufferElement& element : layout)
		offsets.push_back(element.Offset);
	EXPECT_EQ(offsets, (std::vector<uint32_t>{ 0, 12, 28, 36, 40 }));
	EXPECT_EQ(layout.GetStride(), 44u);

	const VertexBufferLayout bones = { { ShaderDataType::Int4, "a_BoneIndices" }, { ShaderDataType::Float4, "a_BoneWeights" } };
	const std::vector<RHI::VertexAttributeDesc> attributes = MakeVertexAttributes(layout, bones);
	ASSERT_EQ(attributes.size(), 7u);
	EXPECT_EQ(attributes[0].format, RHI::Format::RGB32_FLOAT);
	EXPECT_EQ(attributes[4].bufferIndex, 0u);
	EXPECT_EQ(attributes[4].elementStride, 44u);
	EXPECT_EQ(attributes[5].bufferIndex, 1u) << "bone influences come from slot 1";
	EXPECT_EQ(attributes[5].format, RHI::Format::RGBA32_SINT);
	EXPECT_EQ(attributes[6].offset, 16u);
	EXPECT_EQ(attributes[6].elementStride, 32u);

	EXPECT_EQ(ShaderDataTypeFormat(ShaderDataType::Short4Norm), RHI::Format::RGBA16_SNORM);
	EXPECT_EQ(ShaderDataTypeSize(ShaderDataType::Short4Norm), 8u);
	for (const ShaderDataType none : { ShaderDataType::None, ShaderDataType::Mat3, ShaderDataType::Mat4, ShaderDataType(14) })
		EXPECT_EQ(ShaderDataTypeFormat(none), RHI::Format::UNKNOWN);
}

TEST(PipelineTablesTest, TopologyAndDepthComparisonTables)
{
	using RHI::PrimitiveType;
	const std::pair<uint32_t, PrimitiveType> topologies[] = { { 0, PrimitiveType::PointList }, { 1, PrimitiveType::PointList }, { 2, PrimitiveType::LineList },
															  { 3, PrimitiveType::TriangleList }, { 4, PrimitiveType::PointList }, { 5, PrimitiveType::TriangleStrip },
															  { 6, PrimitiveType::TriangleFan }, { 7, PrimitiveType::PointList } };
	for (const auto& [value, expected] : topologies)
		EXPECT_EQ(PrimitiveTopologyToRHI(PrimitiveTopology(value)), expected) << value;

	using RHI::ComparisonFunc;
	const ComparisonFunc comparisons[] = { ComparisonFunc::Never, ComparisonFunc::Never, ComparisonFunc::NotEqual, ComparisonFunc::Less, ComparisonFunc::LessOrEqual,
										   ComparisonFunc::Greater, ComparisonFunc::GreaterOrEqual, ComparisonFunc::Equal, ComparisonFunc::Always, ComparisonFunc::Never };
	for (uint32_t value = 0; value < std::size(comparisons); ++value)
		EXPECT_EQ(DepthCompareOperatorToRHI(DepthCompareOperator(value)), comparisons[value]) << value;

	// The default specification: triangle list, depth test and write with greater-or-equal, back
	// faces culled, counter-clockwise front faces, solid fill.
	const RHI::GraphicsPipelineDesc desc = MakeGraphicsPipelineDesc(PipelineSpecification{});
	EXPECT_EQ(desc.primType, PrimitiveType::TriangleList);
	EXPECT_TRUE(desc.renderState.depthStencilState.depthTestEnable);
	EXPECT_TRUE(desc.renderState.depthStencilState.depthWriteEnable);
	EXPECT_EQ(desc.renderState.depthStencilState.depthFunc, ComparisonFunc::GreaterOrEqual);
	EXPECT_EQ(desc.renderState.rasterState.cullMode, RHI::RasterCullMode::Back);
	EXPECT_TRUE(desc.renderState.rasterState.frontCounterClockwise);
	EXPECT_EQ(desc.renderState.rasterState.fillMode, RHI::RasterFillMode::Solid);
	PipelineSpecification changed;
	changed.BackfaceCulling = false;
	changed.Wireframe = true;
	changed.DepthBias = 3;
	changed.SlopeScaledDepthBias = 1.5f;
	const RHI::GraphicsPipelineDesc changedDesc = MakeGraphicsPipelineDesc(changed);
	EXPECT_EQ(changedDesc.renderState.rasterState.cullMode, RHI::RasterCullMode::None);
	EXPECT_EQ(changedDesc.renderState.rasterState.fillMode, RHI::RasterFillMode::Wireframe);
	EXPECT_EQ(changedDesc.renderState.rasterState.depthBias, 3);
	EXPECT_EQ(changedDesc.renderState.rasterState.slopeScaledDepthBias, 1.5f);
}

TEST(PipelineTablesTest, AccessFlagsBecomeResourceStates)
{
	using RHI::ResourceStates;
	using Access = ResourceAccessFlags;
	const std::pair<Access, ResourceStates> rows[] = {
		{ Access::ShaderRead, ResourceStates::ShaderResource },
		{ Access::ShaderWrite, ResourceStates::UnorderedAccess },
		{ Access::ShaderRead | Access::ShaderWrite, ResourceStates(uint32_t(ResourceStates::ShaderResource) | uint32_t(ResourceStates::UnorderedAccess)) },
		{ Access::ColorAttachmentWrite, ResourceStates::RenderTarget },
		{ Access::DepthStencilAttachmentRead, ResourceStates::DepthRead },
		{ Access::DepthStencilAttachmentWrite, ResourceStates::DepthWrite },
		{ Access::TransferRead, ResourceStates::CopySource },
		{ Access::TransferWrite, ResourceStates::CopyDest },
		{ Access::None, ResourceStates::ShaderResource },
		{ Access::UniformRead, ResourceStates::ShaderResource },
	};
	for (const auto& [access, state] : rows)
		EXPECT_EQ(ResourceStateOfAccess(access), state) << uint32_t(access);
	EXPECT_EQ(uint32_t(ResourceStateOfAccess(Access::TransferRead)), 0x1000u);
	EXPECT_EQ(uint32_t(ResourceStateOfAccess(Access::TransferWrite)), 0x800u);
}

TEST(PipelineTablesTest, MeshPushConstantsStartFromTheMaterialBytes)
{
	std::vector<uint8_t> twelve(12, 0xAB);
	MeshDrawCommand command;
	command.TransformOffset = 7;
	std::vector<uint8_t> block = BuildMeshPushConstants(Buffer(twelve.data(), twelve.size()), command, std::nullopt);
	ASSERT_EQ(block.size(), 16u) << "padded to 16 bytes";
	EXPECT_EQ(Word(block, 0), 7u);
	EXPECT_EQ(Word(block, 1), 0xABABABABu) << "the material's bytes where nothing is written";
	EXPECT_EQ(Word(block, 2), 0xABABABABu) << "not rigged: the material's bytes";
	EXPECT_EQ(Word(block, 3), 0u) << "the padding is zero";

	command.IsRigged = true;
	command.BoneTransformsBaseIndex = 40;
	command.BonesPerInstance = 12;
	block = BuildMeshPushConstants(Buffer(twelve.data(), twelve.size()), command, -1);
	EXPECT_EQ(Word(block, 1), 0xFFFFFFFFu) << "view index -1";
	EXPECT_EQ(Word(block, 2), 40u);
	EXPECT_EQ(Word(block, 3), 12u);

	std::vector<uint8_t> large(64, 0x11);
	block = BuildMeshPushConstants(Buffer(large.data(), large.size()), MeshDrawCommand{}, std::nullopt);
	ASSERT_EQ(block.size(), 64u);
	EXPECT_EQ(block[63], 0x11);
	EXPECT_TRUE(BuildMeshPushConstants(Buffer(), MeshDrawCommand{}, std::nullopt).size() == 16u);

	std::vector<uint8_t> eight(8, 1), overrides(12, 2);
	const std::vector<uint8_t> both = ConcatenatePushConstants(Buffer(eight.data(), 8), Buffer(overrides.data(), 12));
	ASSERT_EQ(both.size(), 20u);
	EXPECT_EQ(both[7], 1);
	EXPECT_EQ(both[8], 2) << "the second block right after the first";
	EXPECT_EQ(ConcatenatePushConstants(Buffer(), Buffer(overrides.data(), 12)).size(), 12u);
	EXPECT_TRUE(ConcatenatePushConstants(Buffer(), Buffer()).empty());
}

TEST(PipelineTablesTest, ViewportAndClearDecisions)
{
	const RHI::Viewport viewport = MakeViewport(10, 20, 100, 50);
	EXPECT_EQ(viewport.minX, 10.0f);
	EXPECT_EQ(viewport.maxX, 110.0f);
	EXPECT_EQ(viewport.minY, 20.0f);
	EXPECT_EQ(viewport.maxY, 70.0f);
	EXPECT_EQ(viewport.minZ, 0.0f);
	EXPECT_EQ(viewport.maxZ, 1.0f);

	struct Row
	{
		bool Explicit, ColorOnLoad, DepthOnLoad, HasDepth, Color, Depth;
	};
	const Row rows[] = {
		{ false, false, false, true, false, false },
		{ false, true, false, true, true, false },
		{ false, false, true, true, false, true },
		{ false, false, true, false, false, false },
		{ true, false, false, true, true, true },
		{ true, false, false, false, true, false },
	};
	for (const Row& row : rows)
	{
		FramebufferSpecification specification;
		specification.ClearColorOnLoad = row.ColorOnLoad;
		specification.ClearDepthOnLoad = row.DepthOnLoad;
		const PassClears clears = DecidePassClears(row.Explicit, specification, row.HasDepth);
		EXPECT_EQ(clears.Color, row.Color);
		EXPECT_EQ(clears.Depth, row.Depth);
	}
}

} // namespace Vorna
