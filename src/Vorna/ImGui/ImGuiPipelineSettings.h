#pragma once

#include "Vorna/RHI/InputLayout.h"
#include "Vorna/RHI/PipelineStates.h"
#include "Vorna/RHI/Sampler.h"

#include <array>

namespace Vorna {

// The fixed states every ImGui pipeline is built with: triangle lists, premultiplied-style "over"
// blending on target 0 (colour by source alpha, alpha accumulated), no depth or stencil, no culling
// and the scissor on, since ImGui clips every command by rectangle.
struct ImGuiPipelineSettings
{
	RHI::PrimitiveType PrimitiveType = RHI::PrimitiveType::TriangleList;
	RHI::BlendState Blend;
	RHI::DepthStencilState DepthStencil;
	RHI::RasterState Raster;
};

ImGuiPipelineSettings MakeImGuiPipelineSettings();

// Linear filtering without mip blending; outside the texture reads transparent black, so an image
// drawn with a margin shows nothing there.
RHI::SamplerDesc MakeImGuiSamplerDesc();

// The layout of ImDrawVert: position, texture coordinate, packed colour; one buffer, per vertex.
std::array<RHI::VertexAttributeDesc, 3> MakeImGuiVertexAttributes();

} // namespace Vorna
