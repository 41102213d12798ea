#include "SpirvReflection.h"

#include "Vorna/Platform/Vulkan/VulkanShader.h"
#include "Vorna/Renderer/ShaderPack.h"

#include "Support/TestPaths.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace Vorna::ShaderPacker {
namespace {

using RHI::ShaderType;
using ::testing::HasSubstr;

// spirv-cross's reflection of a vertex and a fragment stage that share a uniform block.
constexpr const char* VertexJson = R"({
	"entryPoints": [{ "name": "main", "mode": "vert" }],
	"types": { "_10": { "name": "Camera", "members": [
		{ "name": "ViewProjection", "type": "mat4", "offset": 0, "matrix_stride": 16 },
		{ "name": "Position", "type": "vec3", "offset": 64 } ] } },
	"ubos": [{ "type": "_10", "name": "Camera", "block_size": 76, "set": 1, "binding": 0 }],
	"ssbos": [{ "type": "_10", "name": "Lights", "readonly": true, "block_size": 0, "set": 2, "binding": 1 }]
})";
constexpr const char* FragmentJson = R"({
	"entryPoints": [{ "name": "main", "mode": "frag" }],
	"types": { "_10": { "name": "Camera", "members": [
		{ "name": "ViewProjection", "type": "mat4", "offset": 0, "matrix_stride": 16 },
		{ "name": "Position", "type": "vec3", "offset": 64 } ] } },
	"ubos": [{ "type": "_10", "name": "Camera", "block_size": 76, "set": 1, "binding": 0 }],
	"ssbos": [{ "type": "_10", "name": "Lights", "block_size": 0, "set": 2, "binding": 1 }],
	"images": [{ "type": "imageCube", "name": "u_Output", "set": 0, "binding": 3, "array": [2] }]
})";

TEST(SpirvReflection, StagesOfOneBindingAreJoined)
{
	ShaderReflectionData data;
	std::string error;
	ASSERT_TRUE(AddStageReflection(VertexJson, ShaderType::Vertex, data, error)) << error;
	ASSERT_TRUE(AddStageReflection(FragmentJson, ShaderType::Pixel, data, error)) << error;

	ASSERT_EQ(data.ShaderDescriptorSets.size(), 3u);
	const ShaderResource::UniformBuffer& camera = data.ShaderDescriptorSets[1].UniformBuffers.at(0);
	EXPECT_EQ(camera.Name, "Camera");
	EXPECT_EQ(camera.Stages, ShaderType::Vertex | ShaderType::Pixel);
	// Read-only in one stage, written in the other: the binding must be writable.
	EXPECT_EQ(data.ShaderDescriptorSets[2].StorageBuffers.at(1).ReadOnly, 0);
	const ShaderResource::ImageSampler& output = data.ShaderDescriptorSets[0].StorageImages.at(3);
	EXPECT_EQ(output.Dimension, 3u);
	EXPECT_EQ(output.ArraySize, 2u);
	EXPECT_EQ(output.Stages, ShaderType::Pixel);

	const ShaderBuffer& block = data.ShaderBuffers.at("Camera");
	EXPECT_EQ(block.Size, 76u);
	EXPECT_EQ(block.Uniforms.at("ViewProjection"), ShaderUniform("ViewProjection", ShaderUniformType::Mat4, 64, 0));
	EXPECT_EQ(block.Uniforms.at("Position"), ShaderUniform("Position", ShaderUniformType::Vec3, 12, 64));
	EXPECT_EQ(data.Resources.at("u_Output"), ShaderResourceDeclaration("u_Output", 0, 3, 2));
}

TEST(SpirvReflection, RefusesWhatTheEngineCannotBind)
{
	const struct
	{
		const char* Name;
		const char* Json;
		const char* Error;
	} cases[] = {
		{ "entry point", R"({ "entryPoints": [{ "name": "VSMain", "mode": "vert" }] })", "entry point 'VSMain'" },
		{ "combined sampler", R"({ "textures": [{ "type": "sampler2DArray", "name": "u_Layers", "set": 0, "binding": 0 }] })",
			"'u_Layers' is a combined image sampler (sampler2DArray)" },
		{ "3D image", R"({ "separate_images": [{ "type": "texture3D", "name": "u_Volume", "set": 0, "binding": 0 }] })", "'u_Volume' is a texture3D" },
		{ "not JSON", "spirv-cross: error", "no reflection" },
	};
	for (const auto& c : cases)
	{
		ShaderReflectionData data;
		std::string error;
		EXPECT_FALSE(AddStageReflection(c.Json, ShaderType::Pixel, data, error)) << c.Name;
		EXPECT_THAT(error, HasSubstr(c.Error)) << c.Name;
	}
}

// The ImGui program as the build packs it: the layout the ImGui layer binds.
TEST(SpirvReflection, BuiltPackHoldsTheImGuiLayout)
{
	const std::filesystem::path packPath = TestSupport::EditorProgramPath().parent_path() / "Data" / "Resources" / "ShaderPack.vsp";
	const Ref<ShaderPack> pack = Ref<ShaderPack>::Create(packPath);
	ASSERT_TRUE(pack->IsLoaded()) << packPath;
	for (const char* key : { "Resources/Shaders/ImGui.hlsl", "Resources/Shaders/LinearSample.glsl", "Resources/Shaders/LinearSampleUInt.glsl" })
		EXPECT_TRUE(pack->Contains(key)) << key;

	const Ref<VulkanShader> shader = pack->LoadShader("Resources/Shaders/ImGui.hlsl").As<VulkanShader>();
	ASSERT_TRUE(shader);
	EXPECT_EQ(shader->GetName(), "ImGui");
	ASSERT_EQ(shader->GetShaderData().size(), 2u);
	EXPECT_TRUE(shader->GetShaderData().contains(ShaderType::Vertex));
	EXPECT_TRUE(shader->GetShaderData().contains(ShaderType::Pixel));

	const ShaderReflectionData& data = shader->GetReflectionData();
	ASSERT_EQ(data.ShaderDescriptorSets.size(), 1u);
	const ShaderResource::ShaderDescriptorSet& set = data.ShaderDescriptorSets[0];
	EXPECT_TRUE(set.ImageSamplers.empty());
	EXPECT_EQ(set.SeparateTextures.at(0), (ShaderResource::ImageSampler{ 0, 0, 2, 1, "u_Texture", ShaderType::Pixel }));
	EXPECT_EQ(set.SeparateSamplers.at(1), (ShaderResource::ImageSampler{ 0, 0, 0, 1, "u_Sampler", ShaderType::Pixel }));
	ASSERT_EQ(data.PushConstantRanges.size(), 1u);
	EXPECT_EQ(data.PushConstantRanges[0], (ShaderResource::PushConstantRange{ 0x1, 0, 20 }));
	const ShaderBuffer& push = data.ShaderBuffers.at("u_PushConstants");
	EXPECT_EQ(push.Uniforms.at("u_PushConstants.Scale"), ShaderUniform("u_PushConstants.Scale", ShaderUniformType::Vec2, 8, 0));
	EXPECT_EQ(push.Uniforms.at("u_PushConstants.Translate"), ShaderUniform("u_PushConstants.Translate", ShaderUniformType::Vec2, 8, 8));
	EXPECT_EQ(push.Uniforms.at("u_PushConstants.Flags"), ShaderUniform("u_PushConstants.Flags", ShaderUniformType::UInt, 4, 16));
}

// The floor grid as the build packs it: its pass inputs in set 1 and the 108-byte settings block
// the grid writes by name before every draw.
TEST(SpirvReflection, BuiltPackHoldsTheFloorGridLayout)
{
	const std::filesystem::path packPath = TestSupport::EditorProgramPath().parent_path() / "Data" / "Resources" / "ShaderPack.vsp";
	const Ref<ShaderPack> pack = Ref<ShaderPack>::Create(packPath);
	ASSERT_TRUE(pack->IsLoaded()) << packPath;
	const Ref<VulkanShader> shader = pack->LoadShader("Resources/Shaders/FloorGrid.glsl").As<VulkanShader>();
	ASSERT_TRUE(shader);
	EXPECT_EQ(shader->GetName(), "FloorGrid");

	const ShaderReflectionData& data = shader->GetReflectionData();
	ASSERT_EQ(data.ShaderDescriptorSets.size(), 2u);
	EXPECT_TRUE(data.ShaderDescriptorSets[0].UniformBuffers.empty() && data.ShaderDescriptorSets[0].SeparateTextures.empty()) << "no material inputs";
	const ShaderResource::ShaderDescriptorSet& pass = data.ShaderDescriptorSets[1];
	EXPECT_EQ(pass.UniformBuffers.at(0).Name, "Camera");
	EXPECT_EQ(pass.SeparateTextures.at(1).Name, "u_DepthTexture");
	EXPECT_EQ(pass.SeparateSamplers.size(), 1u);

	ASSERT_EQ(data.PushConstantRanges.size(), 1u);
	EXPECT_EQ(data.PushConstantRanges[0].Size, 108u);
	const ShaderBuffer& settings = data.ShaderBuffers.at("u_Settings");
	EXPECT_EQ(settings.Uniforms.size(), 12u);
	const char* colours[] = { "XAxisColor", "ZAxisColor", "MinorColor", "MajorColor", "MeterColor" };
	const char* floats[] = { "BaseCellSize", "FadeDistance", "AxisLineWidthPx", "MinorLineWidthPx", "MajorLineWidthPx", "MeterLineWidthPx", "DepthFadeRange" };
	uint32_t offset = 0;
	for (const char* name : colours)
	{
		const std::string full = std::string("u_Settings.") + name;
		EXPECT_EQ(settings.Uniforms.at(full), ShaderUniform(full, ShaderUniformType::Vec4, 16, offset));
		offset += 16;
	}
	for (const char* name : floats)
	{
		const std::string full = std::string("u_Settings.") + name;
		EXPECT_EQ(settings.Uniforms.at(full), ShaderUniform(full, ShaderUniformType::Float, 4, offset));
		offset += 4;
	}
	EXPECT_EQ(offset, 108u);
}

} // namespace
} // namespace Vorna::ShaderPacker
