// CPU microseconds per mesh draw: the renderer's RenderMesh (material form) from recording to the
// command list's drawIndexed, at 1,000 and 10,000 draws in one pass, beside a bare Vulkan loop of
// a descriptor-set bind and an indexed draw per draw in the same open rendering, as a ratio.
// Commands run at once (immediate submission), so a draw's figure covers the closure, the material
// check, the state commit and the draw. Runs headless on whatever device the loader finds (lavapipe
// without a GPU). Exits 1 when the validation gate counted errors.

#include "HeadlessGpu.h"

#include "Vorna/Platform/Vulkan/VulkanHpp.h"
#include "Vorna/Renderer/Framebuffer.h"
#include "Vorna/Renderer/Material.h"
#include "Vorna/Renderer/MaterialPass.h"
#include "Vorna/Renderer/MeshDrawCommand.h"
#include "Vorna/Renderer/MeshSource.h"
#include "Vorna/Renderer/MeshVertexLayout.h"
#include "Vorna/Renderer/Pipeline.h"
#include "Vorna/Renderer/RenderCommandBuffer.h"
#include "Vorna/Renderer/RenderPass.h"
#include "Vorna/Renderer/Renderer.h"
#include "Vorna/Renderer/RendererAPI.h"
#include "Vorna/Renderer/ShaderLibrary.h"
#include "Vorna/Renderer/ShaderPack.h"
#include "Vorna/Renderer/UniformBufferSet.h"
// The bare loop records into the command list's own Vulkan command buffer.
#include "Vorna/RHI/Vulkan/VulkanBackend.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>

namespace {

using namespace Vorna;
using Clock = std::chrono::steady_clock;

struct Scene
{
	Ref<Framebuffer> Target;
	Ref<Pipeline> MeshPipeline;
	Ref<MaterialPass> Pass;
	Ref<Material> MeshMaterial;
	Ref<RenderPass> DrawPass;
	MeshDrawCommand Command;
};

Scene MakeScene()
{
	Scene scene;
	FramebufferSpecification framebuffer;
	framebuffer.Width = 64;
	framebuffer.Height = 64;
	framebuffer.Attachments = { FramebufferTextureSpecification(ImageFormat::RGBA), FramebufferTextureSpecification(ImageFormat::DEPTH32F) };
	framebuffer.DebugName = "DrawBench";
	scene.Target = Ref<Framebuffer>::Create(framebuffer);
	const Ref<Shader> shader = Renderer::GetShaderLibrary()->GetShaderPack()->LoadShader("Resources/Shaders/TestMesh.glsl");
	PipelineSpecification pipeline;
	pipeline.Shader = shader;
	pipeline.TargetFramebuffer = scene.Target;
	pipeline.Layout = MeshVertexLayout();
	pipeline.DebugName = "DrawBench";
	scene.MeshPipeline = Ref<Pipeline>::Create(pipeline);
	scene.Pass = Ref<MaterialPass>::Create(MaterialPassSpecification{ scene.MeshPipeline, "DrawBench" });
	scene.Pass->SetInput("Pass", Ref<UniformBufferSet>::Create(16u));
	scene.Pass->Bake();
	scene.MeshMaterial = Ref<Material>::Create(shader, "DrawBench");
	scene.DrawPass = Ref<RenderPass>::Create(RenderPassSpecification{ scene.Target, "DrawBench" });
	std::vector<Vertex> vertices(3);
	vertices[1].Position = { 0.1f, 0.0f, 0.5f };
	vertices[2].Position = { 0.0f, 0.1f, 0.5f };
	scene.Command.MeshSource = Ref<MeshSource>::Create(std::move(vertices), std::vector<Index>{ { 0, 1, 2 } }, glm::mat4(1.0f));
	return scene;
}

// Seconds of the timed part of one pass of `draws` draws, best of five passes. The pass is opened,
// the first draw made (so that rendering has begun) and, after timing, closed and executed.
double TimePass(RHI::IDevice* device, Scene& scene, const std::function<void(const Ref<RenderCommandBuffer>&)>& timed)
{
	double best = 1e30;
	for (int run = 0; run < 5; ++run)
	{
		Ref<RenderCommandBuffer> commandBuffer = Ref<RenderCommandBuffer>::Create(1u, false, "DrawBench");
		commandBuffer->RT_Begin();
		Renderer::BeginRenderPass(commandBuffer, scene.DrawPass);
		Renderer::BindPipeline(commandBuffer, scene.Pass);
		Renderer::RenderMesh(commandBuffer, scene.MeshPipeline, scene.Command, scene.MeshMaterial, -1);
		const Clock::time_point start = Clock::now();
		timed(commandBuffer);
		best = std::min(best, std::chrono::duration<double>(Clock::now() - start).count());
		Renderer::EndRenderPass(commandBuffer);
		commandBuffer->RT_End();
		commandBuffer->RT_Submit();
		Bench::FinishDeviceWork(device);
	}
	return best;
}

void Run(RHI::IDevice* device)
{
	Scene scene = MakeScene();
	for (const uint32_t draws : { 1000u, 10000u })
	{
		const double ours = TimePass(device, scene, [&](const Ref<RenderCommandBuffer>& commandBuffer) {
			for (uint32_t draw = 0; draw < draws; ++draw)
				Renderer::RenderMesh(commandBuffer, scene.MeshPipeline, scene.Command, scene.MeshMaterial, -1);
		});
		const double bare = TimePass(device, scene, [&](const Ref<RenderCommandBuffer>& commandBuffer) {
			auto* list = static_cast<RHI::vulkan::CommandList*>(commandBuffer->GetActiveCommandList());
			auto* pipeline = static_cast<RHI::vulkan::GraphicsPipeline*>(commandBuffer->GetGraphicsState().pipeline);
			const VkDescriptorSet set = static_cast<RHI::vulkan::BindingSet*>(commandBuffer->GetGraphicsState().bindings[1])->Set();
			const VkCommandBuffer vk = list->CurrentBuffer();
			for (uint32_t draw = 0; draw < draws; ++draw)
			{
				VULKAN_HPP_DEFAULT_DISPATCHER.vkCmdBindDescriptorSets(vk, VK_PIPELINE_BIND_POINT_GRAPHICS, pipeline->Layout(), 1, 1, &set, 0, nullptr);
				VULKAN_HPP_DEFAULT_DISPATCHER.vkCmdDrawIndexed(vk, 3, 1, 0, 0, 0);
			}
		});
		std::printf("%u draws: RenderMesh %.3f us/draw, bare Vulkan bind+drawIndexed %.3f us/draw, ratio (ours/bare) %.1f\n", draws, ours * 1e6 / draws, bare * 1e6 / draws, ours / bare);
	}
}

} // namespace

int main()
{
	return Vorna::Bench::RunOnHeadlessDevice(Run, VORNA_BENCH_SHADER_PACK);
}
