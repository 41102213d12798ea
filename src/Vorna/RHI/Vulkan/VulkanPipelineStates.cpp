#include "Vorna/RHI/Vulkan/VulkanPipelineStates.h"

namespace Vorna::RHI::vulkan {

namespace {

VkBlendFactor ConvertBlendFactor(BlendFactor factor)
{
	switch (factor)
	{
		case BlendFactor::Zero: return VK_BLEND_FACTOR_ZERO;
		case BlendFactor::One: return VK_BLEND_FACTOR_ONE;
		case BlendFactor::SrcColor: return VK_BLEND_FACTOR_SRC_COLOR;
		case BlendFactor::InvSrcColor: return VK_BLEND_FACTOR_ONE_MINUS_SRC_COLOR;
		case BlendFactor::SrcAlpha: return VK_BLEND_FACTOR_SRC_ALPHA;
		case BlendFactor::InvSrcAlpha: return VK_BLEND_FACTOR_ONE_MINUS_SRC_ALPHA;
		case BlendFactor::DstAlpha: return VK_BLEND_FACTOR_DST_ALPHA;
		case BlendFactor::InvDstAlpha: return VK_BLEND_FACTOR_ONE_MINUS_DST_ALPHA;
		case BlendFactor::DstColor: return VK_BLEND_FACTOR_DST_COLOR;
		case BlendFactor::InvDstColor: return VK_BLEND_FACTOR_ONE_MINUS_DST_COLOR;
	}
	return VK_BLEND_FACTOR_ZERO;
}

VkBlendOp ConvertBlendOp(BlendOp op)
{
	switch (op)
	{
		case BlendOp::Add: return VK_BLEND_OP_ADD;
		case BlendOp::Subtract: return VK_BLEND_OP_SUBTRACT;
		case BlendOp::ReverseSubtract: return VK_BLEND_OP_REVERSE_SUBTRACT;
		case BlendOp::Min: return VK_BLEND_OP_MIN;
		case BlendOp::Max: return VK_BLEND_OP_MAX;
	}
	return VK_BLEND_OP_ADD;
}

VkCompareOp ConvertComparison(ComparisonFunc func)
{
	switch (func)
	{
		case ComparisonFunc::Never: return VK_COMPARE_OP_NEVER;
		case ComparisonFunc::Less: return VK_COMPARE_OP_LESS;
		case ComparisonFunc::Equal: return VK_COMPARE_OP_EQUAL;
		case ComparisonFunc::LessOrEqual: return VK_COMPARE_OP_LESS_OR_EQUAL;
		case ComparisonFunc::Greater: return VK_COMPARE_OP_GREATER;
		case ComparisonFunc::NotEqual: return VK_COMPARE_OP_NOT_EQUAL;
		case ComparisonFunc::GreaterOrEqual: return VK_COMPARE_OP_GREATER_OR_EQUAL;
		case ComparisonFunc::Always: return VK_COMPARE_OP_ALWAYS;
	}
	return VK_COMPARE_OP_ALWAYS;
}

VkSamplerAddressMode ConvertAddressMode(SamplerAddressMode mode)
{
	switch (mode)
	{
		case SamplerAddressMode::Clamp: return VK_SAMPLER_ADDRESS_MODE_CLAMP_TO_EDGE;
		case SamplerAddressMode::Wrap: return VK_SAMPLER_ADDRESS_MODE_REPEAT;
		case SamplerAddressMode::Border: return VK_SAMPLER_ADDRESS_MODE_CLAMP_TO_BORDER;
		case SamplerAddressMode::Mirror: return VK_SAMPLER_ADDRESS_MODE_MIRRORED_REPEAT;
		case SamplerAddressMode::MirrorOnce: return VK_SAMPLER_ADDRESS_MODE_MIRROR_CLAMP_TO_EDGE;
	}
	return VK_SAMPLER_ADDRESS_MODE_CLAMP_TO_EDGE;
}

VkBorderColor ConvertBorderColor(const Color& color)
{
	if (color.a < 0.5f)
		return VK_BORDER_COLOR_FLOAT_TRANSPARENT_BLACK;
	return (color.r + color.g + color.b) / 3.0f < 0.5f ? VK_BORDER_COLOR_FLOAT_OPAQUE_BLACK : VK_BORDER_COLOR_FLOAT_OPAQUE_WHITE;
}

} // namespace

VkPrimitiveTopology convertPrimitiveType(PrimitiveType type)
{
	switch (type)
	{
		case PrimitiveType::PointList: return VK_PRIMITIVE_TOPOLOGY_POINT_LIST;
		case PrimitiveType::LineList: return VK_PRIMITIVE_TOPOLOGY_LINE_LIST;
		case PrimitiveType::TriangleList: return VK_PRIMITIVE_TOPOLOGY_TRIANGLE_LIST;
		case PrimitiveType::TriangleStrip: return VK_PRIMITIVE_TOPOLOGY_TRIANGLE_STRIP;
		case PrimitiveType::LineStrip: return VK_PRIMITIVE_TOPOLOGY_LINE_STRIP;
		case PrimitiveType::TriangleFan: return VK_PRIMITIVE_TOPOLOGY_TRIANGLE_FAN;
	}
	return VK_PRIMITIVE_TOPOLOGY_TRIANGLE_LIST;
}

std::array<VkPipelineColorBlendAttachmentState, BlendState::MaxRenderTargets> convertBlendState(const BlendState& state)
{
	std::array<VkPipelineColorBlendAttachmentState, BlendState::MaxRenderTargets> attachments{};
	for (uint32_t index = 0; index < BlendState::MaxRenderTargets; ++index)
	{
		const BlendState::RenderTarget& target = state.targets[index];
		VkPipelineColorBlendAttachmentState& attachment = attachments[index];
		attachment.blendEnable = target.blendEnable ? VK_TRUE : VK_FALSE;
		attachment.srcColorBlendFactor = ConvertBlendFactor(target.srcBlend);
		attachment.dstColorBlendFactor = ConvertBlendFactor(target.destBlend);
		attachment.colorBlendOp = ConvertBlendOp(target.blendOp);
		attachment.srcAlphaBlendFactor = ConvertBlendFactor(target.srcBlendAlpha);
		attachment.dstAlphaBlendFactor = ConvertBlendFactor(target.destBlendAlpha);
		attachment.alphaBlendOp = ConvertBlendOp(target.blendOpAlpha);
		// Our mask bits are Vulkan's (R 1, G 2, B 4, A 8).
		attachment.colorWriteMask = VkColorComponentFlags(target.colorWriteMask);
	}
	return attachments;
}

VkPipelineRasterizationStateCreateInfo convertRasterState(const RasterState& state)
{
	VkPipelineRasterizationStateCreateInfo info{};
	info.sType = VK_STRUCTURE_TYPE_PIPELINE_RASTERIZATION_STATE_CREATE_INFO;
	info.depthClampEnable = state.depthClipEnable ? VK_FALSE : VK_TRUE;
	info.polygonMode = state.fillMode == RasterFillMode::Wireframe ? VK_POLYGON_MODE_LINE : VK_POLYGON_MODE_FILL;
	switch (state.cullMode)
	{
		case RasterCullMode::Back: info.cullMode = VK_CULL_MODE_BACK_BIT; break;
		case RasterCullMode::Front: info.cullMode = VK_CULL_MODE_FRONT_BIT; break;
		case RasterCullMode::None: info.cullMode = VK_CULL_MODE_NONE; break;
	}
	info.frontFace = state.frontCounterClockwise ? VK_FRONT_FACE_COUNTER_CLOCKWISE : VK_FRONT_FACE_CLOCKWISE;
	info.lineWidth = 1.0f;
	info.depthBiasEnable = state.depthBias != 0 || state.slopeScaledDepthBias != 0.0f ? VK_TRUE : VK_FALSE;
	info.depthBiasConstantFactor = float(state.depthBias);
	info.depthBiasClamp = state.depthBiasClamp;
	info.depthBiasSlopeFactor = state.slopeScaledDepthBias;
	return info;
}

VkPipelineDepthStencilStateCreateInfo convertDepthStencilState(const DepthStencilState& state)
{
	VkPipelineDepthStencilStateCreateInfo info{};
	info.sType = VK_STRUCTURE_TYPE_PIPELINE_DEPTH_STENCIL_STATE_CREATE_INFO;
	info.depthTestEnable = state.depthTestEnable ? VK_TRUE : VK_FALSE;
	info.depthWriteEnable = state.depthWriteEnable ? VK_TRUE : VK_FALSE;
	info.depthCompareOp = ConvertComparison(state.depthFunc);
	info.stencilTestEnable = state.stencilEnable ? VK_TRUE : VK_FALSE;
	// Both faces keep every value and always pass; the masks and reference apply to both.
	VkStencilOpState face{ VK_STENCIL_OP_KEEP, VK_STENCIL_OP_KEEP, VK_STENCIL_OP_KEEP, VK_COMPARE_OP_ALWAYS, state.stencilReadMask, state.stencilWriteMask, state.stencilRefValue };
	info.front = face;
	info.back = face;
	info.maxDepthBounds = 1.0f;
	return info;
}

VkSamplerCreateInfo convertSamplerDesc(const SamplerDesc& desc)
{
	VkSamplerCreateInfo info{};
	info.sType = VK_STRUCTURE_TYPE_SAMPLER_CREATE_INFO;
	info.magFilter = desc.magFilter ? VK_FILTER_LINEAR : VK_FILTER_NEAREST;
	info.minFilter = desc.minFilter ? VK_FILTER_LINEAR : VK_FILTER_NEAREST;
	info.mipmapMode = desc.mipFilter ? VK_SAMPLER_MIPMAP_MODE_LINEAR : VK_SAMPLER_MIPMAP_MODE_NEAREST;
	info.addressModeU = ConvertAddressMode(desc.addressU);
	info.addressModeV = ConvertAddressMode(desc.addressV);
	info.addressModeW = ConvertAddressMode(desc.addressW);
	info.mipLodBias = desc.mipBias;
	info.anisotropyEnable = desc.maxAnisotropy > 1.0f ? VK_TRUE : VK_FALSE;
	info.maxAnisotropy = desc.maxAnisotropy;
	info.compareEnable = desc.reductionType == SamplerReductionType::Comparison ? VK_TRUE : VK_FALSE;
	info.compareOp = VK_COMPARE_OP_LESS;
	info.minLod = 0.0f;
	info.maxLod = VK_LOD_CLAMP_NONE;
	info.borderColor = ConvertBorderColor(desc.borderColor);
	return info;
}

VkSamplerReductionMode convertReductionType(SamplerReductionType type)
{
	switch (type)
	{
		case SamplerReductionType::Minimum: return VK_SAMPLER_REDUCTION_MODE_MIN;
		case SamplerReductionType::Maximum: return VK_SAMPLER_REDUCTION_MODE_MAX;
		default: return VK_SAMPLER_REDUCTION_MODE_WEIGHTED_AVERAGE;
	}
}

} // namespace Vorna::RHI::vulkan
