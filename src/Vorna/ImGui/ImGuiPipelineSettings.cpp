#include "Vorna/ImGui/ImGuiPipelineSettings.h"

#include "Vorna/ImGui/ImGuiGeometry.h"

namespace Vorna {

ImGuiPipelineSettings MakeImGuiPipelineSettings()
{
	ImGuiPipelineSettings settings;
	RHI::BlendState::RenderTarget& target = settings.Blend.targets[0];
	target.blendEnable = true;
	target.srcBlend = RHI::BlendFactor::SrcAlpha;
	target.destBlend = RHI::BlendFactor::InvSrcAlpha;
	target.blendOp = RHI::BlendOp::Add;
	target.srcBlendAlpha = RHI::BlendFactor::One;
	target.destBlendAlpha = RHI::BlendFactor::InvSrcAlpha;
	target.blendOpAlpha = RHI::BlendOp::Add;
	target.colorWriteMask = RHI::ColorMask::All;
	settings.Blend.alphaToCoverageEnable = false;

	settings.DepthStencil.depthTestEnable = false;
	settings.DepthStencil.depthWriteEnable = false;
	settings.DepthStencil.depthFunc = RHI::ComparisonFunc::Always;
	settings.DepthStencil.stencilEnable = false;

	settings.Raster.fillMode = RHI::RasterFillMode::Solid;
	settings.Raster.cullMode = RHI::RasterCullMode::None;
	settings.Raster.frontCounterClockwise = false;
	settings.Raster.depthClipEnable = true;
	settings.Raster.scissorEnable = true;
	return settings;
}

RHI::SamplerDesc MakeImGuiSamplerDesc()
{
	RHI::SamplerDesc desc;
	desc.minFilter = true;
	desc.magFilter = true;
	desc.mipFilter = false;
	desc.addressU = desc.addressV = desc.addressW = RHI::SamplerAddressMode::Border;
	desc.borderColor = RHI::Color{ 0.0f, 0.0f, 0.0f, 0.0f };
	desc.maxAnisotropy = 1.0f;
	desc.mipBias = 0.0f;
	desc.reductionType = RHI::SamplerReductionType::Standard;
	return desc;
}

std::array<RHI::VertexAttributeDesc, 3> MakeImGuiVertexAttributes()
{
	const uint32_t stride = uint32_t(ImGuiGeometry::VertexSize);
	return { RHI::VertexAttributeDesc{ "POSITION", RHI::Format::RG32_FLOAT, 1, 0, 0, stride, false },
			 RHI::VertexAttributeDesc{ "TEXCOORD", RHI::Format::RG32_FLOAT, 1, 0, 8, stride, false },
			 RHI::VertexAttributeDesc{ "COLOR", RHI::Format::RGBA8_UNORM, 1, 0, 16, stride, false } };
}

} // namespace Vorna
