#include "Vorna/Platform/Vulkan/ShaderBindingLayouts.h"

#include <algorithm>

namespace Vorna {

namespace {

using RHI::ResourceType;

// Dimension 1, 2, 3 (1D, 2D, cube) of a sampled image; other values keep the declaration's type.
constexpr uint32_t SampledImageBase = 3;
constexpr uint32_t StorageImageBase = 6;

RenderInputDeclaration& Declare(ShaderResource::ShaderDescriptorSet& set, const std::string& name, uint32_t setIndex, uint32_t binding, uint32_t count)
{
	RenderInputDeclaration& declaration = set.InputDeclarations[name];
	declaration.Set = setIndex;
	declaration.Binding = binding;
	declaration.Count = count;
	declaration.Name = name;
	return declaration;
}

void AddItem(RHI::BindingLayoutDesc& desc, RHI::ShaderType stages, uint32_t slot, ResourceType type, uint32_t size)
{
	desc.visibility |= stages;
	// The item's size field is 16 bits wide.
	desc.bindings.push_back({ slot, type, uint16_t(size) });
}

void AddImages(RHI::BindingLayoutDesc& desc, ShaderResource::ShaderDescriptorSet& set, uint32_t setIndex,
			   const std::unordered_map<uint32_t, ShaderResource::ImageSampler>& images, ResourceType type, uint32_t typeBase, uint32_t firstDimension)
{
	for (const auto& [binding, image] : images)
	{
		RenderInputDeclaration& declaration = Declare(set, image.Name, setIndex, binding, image.ArraySize);
		if (image.Dimension >= firstDimension && image.Dimension <= 3)
			declaration.Type = InputDeclarationType(typeBase + image.Dimension);
		AddItem(desc, image.Stages, binding, type, image.ArraySize);
	}
}

} // namespace

std::vector<RHI::BindingLayoutDesc> MakeShaderBindingLayouts(ShaderReflectionData& data)
{
	// Push-constant ranges travel in set 0's layout, so a shader whose only input is a push-constant
	// block still gets one (binding-free) layout; without it the pipeline would have no range to push to.
	const size_t layoutCount = std::max<size_t>(data.ShaderDescriptorSets.size(), data.PushConstantRanges.empty() ? 0 : 1);
	std::vector<RHI::BindingLayoutDesc> layouts(layoutCount);
	for (uint32_t index = 0; index < data.PushConstantRanges.size(); ++index)
	{
		const ShaderResource::PushConstantRange& range = data.PushConstantRanges[index];
		AddItem(layouts[0], RHI::ShaderType(uint16_t(range.Stages)), index, ResourceType::PushConstants, range.Size);
	}
	for (uint32_t setIndex = 0; setIndex < data.ShaderDescriptorSets.size(); ++setIndex)
	{
		RHI::BindingLayoutDesc& desc = layouts[setIndex];
		ShaderResource::ShaderDescriptorSet& set = data.ShaderDescriptorSets[setIndex];
		for (const auto& [binding, buffer] : set.UniformBuffers)
		{
			Declare(set, buffer.Name, setIndex, binding, 1).Type = InputDeclarationType::UniformBuffer;
			AddItem(desc, buffer.Stages, binding, ResourceType::ConstantBuffer, 1);
		}
		for (const auto& [binding, buffer] : set.StorageBuffers)
		{
			Declare(set, buffer.Name, setIndex, binding, 1).Type = InputDeclarationType::StorageBuffer;
			AddItem(desc, buffer.Stages, binding, buffer.ReadOnly == 1 ? ResourceType::RawBuffer_SRV : ResourceType::RawBuffer_UAV, 1);
		}
		// Combined image samplers get their own descriptor type: a sampled-image descriptor would
		// leave the shader's sampler half unbound.
		AddImages(desc, set, setIndex, set.ImageSamplers, ResourceType::CombinedImageSampler, SampledImageBase, 1);
		AddImages(desc, set, setIndex, set.SeparateTextures, ResourceType::Texture_SRV, SampledImageBase, 1);
		AddImages(desc, set, setIndex, set.SeparateSamplers, ResourceType::Sampler, SampledImageBase, 0);
		AddImages(desc, set, setIndex, set.StorageImages, ResourceType::Texture_UAV, StorageImageBase, 1);
	}
	return layouts;
}

} // namespace Vorna
