#include "Vorna/Platform/Vulkan/VulkanShader.h"
#include "Vorna/Renderer/Renderer.h"
#include "Vorna/Renderer/ShaderLibrary.h"
#include "Vorna/Renderer/ShaderPack.h"

#include "Gpu/GpuApplication.h"

#include <gtest/gtest.h>

namespace Vorna {

using ShaderGpuTest = TestSupport::GpuApplicationTest;
using RHI::ResourceType;
using RHI::ShaderType;

// Renderer::Init loads the pack and the "ImGui" program; on the device the program has both stages
// and the one binding layout the ImGui renderer binds against.
TEST_F(ShaderGpuTest, ImGuiProgramHasItsStagesAndLayoutOnTheDevice)
{
	const Ref<ShaderLibrary> library = Renderer::GetShaderLibrary();
	ASSERT_TRUE(library);
	ASSERT_TRUE(library->GetShaderPack());
	const Ref<VulkanShader> shader = library->Get("ImGui").As<VulkanShader>();
	ASSERT_TRUE(shader);

	ASSERT_EQ(shader->GetHandles().size(), 2u);
	const RHI::ShaderHandle vertex = shader->GetHandle(ShaderType::Vertex);
	ASSERT_TRUE(vertex);
	EXPECT_EQ(vertex->getDesc().shaderType, ShaderType::Vertex);
	EXPECT_EQ(vertex->getDesc().debugName, "ImGui");
	EXPECT_EQ(vertex->getDesc().entryName, "main");
	EXPECT_TRUE(shader->GetHandle(ShaderType::Pixel));
	EXPECT_EQ(shader->GetHandle().Get(), vertex.Get()) << "the first stage is the vertex stage";

	ASSERT_EQ(shader->GetBindingLayouts().size(), 1u);
	ASSERT_TRUE(shader->GetBindingLayouts()[0]);
	const RHI::BindingLayoutDesc& desc = shader->GetBindingLayouts()[0]->getDesc();
	EXPECT_EQ(desc.visibility, ShaderType::Vertex | ShaderType::Pixel);
	ASSERT_EQ(desc.bindings.size(), 3u);
	auto has = [&](uint32_t slot, ResourceType type, uint16_t size) {
		return std::any_of(desc.bindings.begin(), desc.bindings.end(), [&](const RHI::BindingLayoutItem& item) { return item.slot == slot && item.type == type && item.size == size; });
	};
	EXPECT_TRUE(has(0, ResourceType::PushConstants, 20));
	EXPECT_TRUE(has(0, ResourceType::Texture_SRV, 1));
	EXPECT_TRUE(has(1, ResourceType::Sampler, 1));

	// Again from the same reflection: the same layouts, the first released.
	shader->CreateDescriptors();
	ASSERT_EQ(shader->GetBindingLayouts().size(), 1u);
	EXPECT_EQ(shader->GetBindingLayouts()[0]->getDesc().bindings.size(), 3u);
	shader->Release();
	EXPECT_TRUE(shader->GetBindingLayouts().empty());
	EXPECT_EQ(shader->GetHandles().size(), 2u) << "Release keeps the stages";
}

// What the device refuses it reports and returns null; the shader keeps a null stage.
TEST_F(ShaderGpuTest, RefusedCodeAndLayoutsAreNull)
{
	RHI::ShaderDesc desc;
	desc.shaderType = ShaderType::Vertex;
	const uint32_t word = 0x07230203;
	EXPECT_FALSE(m_Device->createShader(desc, &word, 3)) << "not whole words";
	EXPECT_FALSE(m_Device->createShader(desc, nullptr, 0));

	RHI::BindingLayoutDesc twoPushBlocks;
	twoPushBlocks.bindings = { { 0, ResourceType::PushConstants, 16 }, { 1, ResourceType::PushConstants, 16 } };
	EXPECT_FALSE(m_Device->createBindingLayout(twoPushBlocks));
	RHI::BindingLayoutDesc sharedSlot;
	sharedSlot.visibility = ShaderType::Pixel;
	sharedSlot.bindings = { { 2, ResourceType::Texture_SRV, 1 }, { 2, ResourceType::Sampler, 1 } };
	EXPECT_FALSE(m_Device->createBindingLayout(sharedSlot));

	const Ref<VulkanShader> shader = Ref<VulkanShader>::Create();
	shader->LoadAndCreateShaders({ { ShaderType::Pixel, {} } });
	ASSERT_EQ(shader->GetHandles().size(), 1u);
	EXPECT_FALSE(shader->GetHandle(ShaderType::Pixel));
	EXPECT_FALSE(shader->GetHandle());
}

TEST_F(ShaderGpuTest, AbsentStageIsABrokenInvariant)
{
	const Ref<VulkanShader> shader = Ref<VulkanShader>::Create();
	EXPECT_DEATH(shader->GetHandle(ShaderType::Compute), "Verify Failed");
}

} // namespace Vorna
