#include "Vorna/Platform/Vulkan/ShaderBindingLayouts.h"
#include "Vorna/Platform/Vulkan/VulkanShader.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace Vorna {

namespace {

using RHI::ResourceType;
using RHI::ShaderType;
using ShaderResource::ImageSampler;

ImageSampler Image(const char* name, uint32_t dimension, uint32_t arraySize, ShaderType stages = ShaderType::Pixel)
{
	ImageSampler image;
	image.Name = name;
	image.Dimension = dimension;
	image.ArraySize = arraySize;
	image.Stages = stages;
	return image;
}

const RHI::BindingLayoutItem* FindItem(const RHI::BindingLayoutDesc& desc, uint32_t slot, ResourceType type)
{
	const auto found = std::find_if(desc.bindings.begin(), desc.bindings.end(), [&](const auto& item) { return item.slot == slot && item.type == type; });
	return found == desc.bindings.end() ? nullptr : &*found;
}

} // namespace

// Each kind of binding, by dimension: the declaration type and the layout item it becomes.
TEST(ShaderBindingLayouts, EachBindingKindGivesItsDeclarationAndItem)
{
	struct Row
	{
		const char* Kind;
		uint32_t Dimension;
		InputDeclarationType Type;
		ResourceType Item;
	};
	const Row rows[] = {
		{ "texture", 1, InputDeclarationType::SampledImage1D, ResourceType::Texture_SRV },
		{ "texture", 2, InputDeclarationType::SampledImage2D, ResourceType::Texture_SRV },
		{ "texture", 3, InputDeclarationType::SampledImageCube, ResourceType::Texture_SRV },
		{ "texture", 7, InputDeclarationType::None, ResourceType::Texture_SRV },
		{ "combined", 2, InputDeclarationType::SampledImage2D, ResourceType::CombinedImageSampler },
		{ "combined", 0, InputDeclarationType::None, ResourceType::CombinedImageSampler },
		{ "sampler", 0, InputDeclarationType::Sampler, ResourceType::Sampler },
		{ "storage", 1, InputDeclarationType::StorageImage1D, ResourceType::Texture_UAV },
		{ "storage", 2, InputDeclarationType::StorageImage2D, ResourceType::Texture_UAV },
		{ "storage", 3, InputDeclarationType::StorageImageCube, ResourceType::Texture_UAV },
	};
	for (const Row& row : rows)
	{
		SCOPED_TRACE(std::string(row.Kind) + " of dimension " + std::to_string(row.Dimension));
		ShaderReflectionData data;
		data.ShaderDescriptorSets.resize(2);
		ShaderResource::ShaderDescriptorSet& set = data.ShaderDescriptorSets[1];
		const ImageSampler image = Image("u_Image", row.Dimension, 4);
		const std::string kind = row.Kind;
		(kind == "texture" ? set.SeparateTextures : kind == "combined" ? set.ImageSamplers : kind == "sampler" ? set.SeparateSamplers : set.StorageImages)[3] = image;

		const std::vector<RHI::BindingLayoutDesc> layouts = MakeShaderBindingLayouts(data);
		ASSERT_EQ(layouts.size(), 2u);
		ASSERT_EQ(layouts[1].bindings.size(), 1u);
		EXPECT_EQ(layouts[1].bindings[0].slot, 3u);
		EXPECT_EQ(layouts[1].bindings[0].type, row.Item);
		EXPECT_EQ(layouts[1].bindings[0].size, 4u);
		EXPECT_EQ(layouts[1].visibility, ShaderType::Pixel);
		const RenderInputDeclaration expected{ row.Type, 1, 3, 4, "u_Image" };
		EXPECT_EQ(set.InputDeclarations.at("u_Image"), expected);
		EXPECT_TRUE(layouts[0].bindings.empty());
		EXPECT_EQ(layouts[0].visibility, ShaderType::None) << "an empty set still gets a layout, with nothing in it";
	}
}

TEST(ShaderBindingLayouts, BuffersPushConstantsAndVisibility)
{
	ShaderReflectionData data;
	data.ShaderDescriptorSets.resize(2);
	ShaderResource::StorageBuffer readOnly;
	readOnly.Name = "Positions";
	readOnly.ReadOnly = 1;
	readOnly.Stages = ShaderType::Compute;
	ShaderResource::StorageBuffer writable = readOnly;
	writable.Name = "Results";
	writable.ReadOnly = 2;
	ShaderResource::UniformBuffer camera;
	camera.Name = "Camera";
	camera.Stages = ShaderType::Vertex;
	data.ShaderDescriptorSets[0].UniformBuffers[0] = camera;
	data.ShaderDescriptorSets[1].StorageBuffers[0] = readOnly;
	data.ShaderDescriptorSets[1].StorageBuffers[1] = writable;
	// Two ranges: slots by position, sizes their own, offsets ignored.
	data.PushConstantRanges = { { uint32_t(ShaderType::Pixel), 64, 16 }, { uint32_t(ShaderType::Vertex), 0, 0x10020 } };
	// A stale declaration of the same name is refreshed, not duplicated.
	data.ShaderDescriptorSets[0].InputDeclarations["Camera"] = { InputDeclarationType::StorageImage2D, 5, 5, 5, "Camera" };

	for (int pass = 0; pass < 2; ++pass)
	{
		SCOPED_TRACE(pass == 0 ? "first call" : "second call gives the same");
		const std::vector<RHI::BindingLayoutDesc> layouts = MakeShaderBindingLayouts(data);
		ASSERT_EQ(layouts.size(), 2u);
		ASSERT_EQ(layouts[0].bindings.size(), 3u);
		ASSERT_NE(FindItem(layouts[0], 0, ResourceType::PushConstants), nullptr);
		EXPECT_EQ(FindItem(layouts[0], 0, ResourceType::PushConstants)->size, 16u);
		ASSERT_NE(FindItem(layouts[0], 1, ResourceType::PushConstants), nullptr);
		EXPECT_EQ(FindItem(layouts[0], 1, ResourceType::PushConstants)->size, 0x20u) << "sizes keep their low 16 bits";
		EXPECT_NE(FindItem(layouts[0], 0, ResourceType::ConstantBuffer), nullptr);
		EXPECT_EQ(layouts[0].visibility, ShaderType::Vertex | ShaderType::Pixel);
		EXPECT_EQ(data.ShaderDescriptorSets[0].InputDeclarations.size(), 1u);
		EXPECT_EQ(data.ShaderDescriptorSets[0].InputDeclarations.at("Camera"), (RenderInputDeclaration{ InputDeclarationType::UniformBuffer, 0, 0, 1, "Camera" }));

		EXPECT_NE(FindItem(layouts[1], 0, ResourceType::RawBuffer_SRV), nullptr) << "read-only storage buffer";
		EXPECT_NE(FindItem(layouts[1], 1, ResourceType::RawBuffer_UAV), nullptr) << "any other ReadOnly value is writable";
		EXPECT_EQ(FindItem(layouts[1], 0, ResourceType::PushConstants), nullptr) << "push constants only in set 0";
		EXPECT_EQ(layouts[1].visibility, ShaderType::Compute);
		EXPECT_EQ(data.ShaderDescriptorSets[1].InputDeclarations.at("Results").Type, InputDeclarationType::StorageBuffer);
	}
}

// A shader whose only input is a push-constant block still needs a layout carrying the range.
TEST(ShaderBindingLayouts, PushConstantsAloneGiveOneBindingFreeLayout)
{
	ShaderReflectionData data;
	EXPECT_TRUE(MakeShaderBindingLayouts(data).empty()) << "no inputs, no layouts";

	data.PushConstantRanges = { { uint32_t(ShaderType::Vertex), 0, 20 } };
	const std::vector<RHI::BindingLayoutDesc> layouts = MakeShaderBindingLayouts(data);
	ASSERT_EQ(layouts.size(), 1u);
	ASSERT_EQ(layouts[0].bindings.size(), 1u);
	EXPECT_EQ(layouts[0].bindings[0].type, ResourceType::PushConstants);
	EXPECT_EQ(layouts[0].bindings[0].size, 20u);
	EXPECT_EQ(layouts[0].visibility, ShaderType::Vertex);
	EXPECT_TRUE(data.ShaderDescriptorSets.empty()) << "the reflection keeps saying the shader has no sets";
}

} // namespace Vorna

namespace Vorna {

// More descriptor sets than a pipeline can hold are refused whole, with no layout built; fewer sets
// than before shrink the list.
TEST(ShaderBindingLayouts, MoreThanEightSetsAreRefusedAndFewerSetsShrinkTheList)
{
	const Ref<VulkanShader> shader = Ref<VulkanShader>::Create();
	ShaderReflectionData data;
	data.ShaderDescriptorSets.resize(3);
	shader->SetReflectionData(data);
	shader->CreateDescriptors();
	EXPECT_EQ(shader->GetBindingLayouts().size(), 3u);

	data.ShaderDescriptorSets.resize(VulkanShader::MaxDescriptorSets + 1);
	shader->SetReflectionData(data);
	shader->CreateDescriptors();
	EXPECT_TRUE(shader->GetBindingLayouts().empty());

	data.ShaderDescriptorSets.resize(2);
	shader->SetReflectionData(data);
	shader->CreateDescriptors();
	EXPECT_EQ(shader->GetBindingLayouts().size(), 2u);
}

} // namespace Vorna
