#pragma once

#include "Vorna/RHI/PipelineStates.h"
#include "Vorna/RHI/Sampler.h"

#include <vulkan/vulkan_core.h>

#include <array>

namespace Vorna::RHI::vulkan {

// The Vulkan form of the fixed pipeline states and of a sampler description. Pure conversions: no
// device, no allocation; pointer members of the returned structures are left null.

VkPrimitiveTopology convertPrimitiveType(PrimitiveType type);
// One attachment state per render target, in target order.
std::array<VkPipelineColorBlendAttachmentState, BlendState::MaxRenderTargets> convertBlendState(const BlendState& state);
VkPipelineRasterizationStateCreateInfo convertRasterState(const RasterState& state);
VkPipelineDepthStencilStateCreateInfo convertDepthStencilState(const DepthStencilState& state);
// Core Vulkan has three border colours; any other colour reads as the nearest of transparent
// black, opaque black and opaque white.
VkSamplerCreateInfo convertSamplerDesc(const SamplerDesc& desc);
// The reduction mode to chain into a sampler's creation; only Minimum and Maximum need one.
VkSamplerReductionMode convertReductionType(SamplerReductionType type);

} // namespace Vorna::RHI::vulkan
