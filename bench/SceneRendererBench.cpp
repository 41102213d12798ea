// Two parts. First, CPU microseconds per instance submitted to SceneRenderer::SubmitStaticMesh (one
// box, its own transform per instance, one material that casts no shadow) at 1,000, 10,000 and
// 100,000 instances in one frame, beside a bare loop appending the same matrices to a warm vector,
// as a ratio; the 100k/1k ratio of our per-instance time shows how the cost grows with the frame;
// the heap allocations inside the submission loops are counted per instance after warm-up frames.
// Only the submissions are timed there. Second, whole lit frames: the median wall time of 20
// frames after 5 warm-up ones (BeginScene to the GPU's end of the flushed frame) of the "lit cubes"
// floor with 10 and 1,000 unit boxes at 128 x 128 and 256 x 256, the ratios T(256^2)/T(128^2) and
// T(1,000)/T(10), beside a bare reference: the same boxes drawn instanced, flat-coloured, in one
// forward pass (one pipeline, one draw) on the same device. Runs headless on whatever device the
// loader finds (lavapipe without a GPU). Exits 1 when the validation gate counted errors.

#include "AllocationCounter.h"
#include "HeadlessGpu.h"

#include "SceneRendererHarness/LitCubesScene.h"

#include "Vorna/Project/Project.h"
#include "Vorna/Renderer/Framebuffer.h"
#include "Vorna/Renderer/Material.h"
#include "Vorna/Renderer/MaterialPass.h"
#include "Vorna/Renderer/MeshDrawCommand.h"
#include "Vorna/Renderer/MeshVertexLayout.h"
#include "Vorna/Renderer/Pipeline.h"
#include "Vorna/Renderer/RenderCommandBuffer.h"
#include "Vorna/Renderer/RenderPass.h"
#include "Vorna/Renderer/ShaderLibrary.h"
#include "Vorna/Renderer/StorageBuffer.h"
#include "Vorna/Renderer/StorageBufferSet.h"
#include "Vorna/Renderer/UniformBuffer.h"
#include "Vorna/Renderer/UniformBufferSet.h"
#include "Vorna/Renderer/MaterialAsset.h"
#include "Vorna/Renderer/MaterialTable.h"
#include "Vorna/Renderer/MeshSource.h"
#include "Vorna/Renderer/SceneRenderer.h"
#include "Vorna/Renderer/StaticMesh.h"
#include "Vorna/Scene/Scene.h"

#include "Support/FakeAssetManager.h"

#include <glm/ext/matrix_transform.hpp>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <new>
#include <vector>

namespace {

using namespace Vorna;
using Clock = std::chrono::steady_clock;

// A grid of boxes in front of the camera, one matrix per instance.
std::vector<glm::mat4> Transforms(uint32_t count)
{
	std::vector<glm::mat4> transforms(count);
	for (uint32_t i = 0; i < count; ++i)
		transforms[i] = glm::translate(glm::mat4(1.0f), { float(i % 100) * 0.1f - 5.0f, float(i / 100 % 100) * 0.1f - 5.0f, -20.0f });
	return transforms;
}

constexpr int WarmUpFrames = 5;
constexpr int TimedFrames = 20;

double Median(std::vector<double> values)
{
	std::sort(values.begin(), values.end());
	return values[values.size() / 2];
}

// Median milliseconds of `frame` (recorded, submitted and finished on the device).
double MedianFrameMilliseconds(RHI::IDevice* device, const std::function<void()>& frame)
{
	std::vector<double> times;
	for (int i = 0; i < WarmUpFrames + TimedFrames; ++i)
	{
		const Clock::time_point start = Clock::now();
		frame();
		Bench::FinishDeviceWork(device);
		if (i >= WarmUpFrames)
			times.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
	}
	return Median(times);
}

// The reference: the fixture's boxes as one instanced, flat-coloured draw in one forward pass.
class BareForwardPass
{
public:
	BareForwardPass(const LitCubesScene& scene, uint32_t size, uint32_t copies)
	{
		FramebufferSpecification target;
		target.Width = target.Height = size;
		target.DepthClearValue = 0.0f;
		target.Attachments = { FramebufferTextureSpecification(ImageFormat::RGBA16F), FramebufferTextureSpecification(ImageFormat::DEPTH32FSTENCIL8UINT) };
		target.DebugName = "BareForward";
		m_Target = Ref<Framebuffer>::Create(target);
		PipelineSpecification pipeline;
		pipeline.Shader = Renderer::GetShaderLibrary()->Get("Wireframe");
		pipeline.TargetFramebuffer = m_Target;
		pipeline.Layout = MeshVertexLayout();
		pipeline.DebugName = "BareForward";
		m_Pipeline = Ref<Pipeline>::Create(pipeline);
		m_Material = Ref<Material>::Create(pipeline.Shader, "BareForward");
		m_Material->Set("u_MaterialUniforms.Color", glm::vec4(0.8f, 0.8f, 0.8f, 1.0f));

		const Ref<RenderCommandBuffer> upload = Ref<RenderCommandBuffer>::Create(1u, false, "BareForward-Upload");
		upload->RT_Begin();
		const Ref<UniformBufferSet> camera = Ref<UniformBufferSet>::Create(uint32_t(sizeof(CameraUniforms)), 1u);
		const CameraUniforms record = SceneRenderer::MakeCameraRecord(LitCubesScene::MakeCamera(size, size));
		camera->Get()->RT_SetData(upload, &record, sizeof(record));
		StorageBufferSpecification storage;
		storage.GPUOnly = false;
		const auto side = uint32_t(std::ceil(std::sqrt(float(copies))));
		const float spacing = 16.0f / float(side);
		std::vector<TransformVertexData> rows(copies);
		std::vector<uint32_t> indices(copies);
		for (uint32_t i = 0; i < copies; ++i)
		{
			const glm::vec3 position(-8.0f + spacing * (float(i % side) + 0.5f), 0.5f * spacing, -8.0f + spacing * (float(i / side) + 0.5f));
			rows[i] = TransformVertexData::FromMatrix(glm::scale(glm::translate(glm::mat4(1.0f), position), glm::vec3(0.5f * spacing)));
			indices[i] = 3 * i;
		}
		const Ref<StorageBufferSet> transforms = Ref<StorageBufferSet>::Create(storage, uint32_t(rows.size() * sizeof(TransformVertexData)), 1u);
		transforms->Get()->RT_SetData(upload, rows.data(), rows.size() * sizeof(TransformVertexData));
		const Ref<StorageBufferSet> objectIndexes = Ref<StorageBufferSet>::Create(storage, uint32_t(indices.size() * sizeof(uint32_t)), 1u);
		objectIndexes->Get()->RT_SetData(upload, indices.data(), indices.size() * sizeof(uint32_t));
		upload->RT_End();
		upload->RT_Submit();

		m_Pass = Ref<MaterialPass>::Create(MaterialPassSpecification{ m_Pipeline, "BareForward" });
		m_Pass->SetInput("Camera", camera);
		m_Pass->SetInput("InstanceTransforms", transforms);
		m_Pass->SetInput("ObjectIndexes", objectIndexes);
		m_Pass->Bake();
		m_RenderPass = Ref<RenderPass>::Create(RenderPassSpecification{ m_Target, "BareForward" });
		m_Command.MeshSource = scene.GetCubeSource();
		m_Command.InstanceCount = copies;
	}

	void Frame()
	{
		const Ref<RenderCommandBuffer> commandBuffer = Ref<RenderCommandBuffer>::Create(1u, false, "BareForward");
		commandBuffer->RT_Begin();
		Renderer::BeginRenderPass(commandBuffer, m_RenderPass, true);
		Renderer::BindPipeline(commandBuffer, m_Pass);
		Renderer::RenderMesh(commandBuffer, m_Pipeline, m_Command, m_Material, -1);
		Renderer::EndRenderPass(commandBuffer);
		commandBuffer->RT_End();
		commandBuffer->RT_Submit();
	}

private:
	Ref<Framebuffer> m_Target;
	Ref<Pipeline> m_Pipeline;
	Ref<Material> m_Material;
	Ref<MaterialPass> m_Pass;
	Ref<RenderPass> m_RenderPass;
	MeshDrawCommand m_Command;
};

void LitFrames(RHI::IDevice* device)
{
	const Ref<TestSupport::FakeAssetManager> assets = Ref<TestSupport::FakeAssetManager>::Create();
	Project::SetActiveState(Ref<Project>::Create(), assets);
	{
		const LitCubesScene scene;
		std::printf("\nLit frames of the lit-cubes floor with N unit boxes: median ms of %d frames after %d warm-up\n", TimedFrames, WarmUpFrames);
		std::printf("%6s %6s %12s %12s %8s\n", "size", "boxes", "ours ms", "bare ms", "ratio");
		double ours[2][2] = {};
		for (int s = 0; s < 2; ++s)
			for (int c = 0; c < 2; ++c)
			{
				const uint32_t size = s == 0 ? 128u : 256u;
				const uint32_t copies = c == 0 ? 10u : 1000u;
				const Ref<SceneRenderer> renderer = LitCubesScene::MakeCheckRenderer(scene.GetScene(), size, true);
				ours[s][c] = MedianFrameMilliseconds(device, [&]() { scene.RenderCopies(*renderer, size, size, copies); });
				BareForwardPass bare(scene, size, copies);
				const double bareMs = MedianFrameMilliseconds(device, [&]() { bare.Frame(); });
				std::printf("%4u^2 %6u %12.3f %12.3f %8.1f\n", size, copies, ours[s][c], bareMs, ours[s][c] / bareMs);
			}
		std::printf("T(256^2)/T(128^2): %.2f with 10 boxes, %.2f with 1,000\n", ours[1][0] / ours[0][0], ours[1][1] / ours[0][1]);
		std::printf("T(1,000)/T(10): %.2f at 128^2, %.2f at 256^2\n", ours[0][1] / ours[0][0], ours[1][1] / ours[1][0]);
	}
	Project::SetActiveState(nullptr, nullptr);
}

void Submissions()
{
	const Ref<TestSupport::FakeAssetManager> assets = Ref<TestSupport::FakeAssetManager>::Create();
	Project::SetActiveState(Ref<Project>::Create(), assets);
	{
		Submesh submesh;
		submesh.BoundingBox = AABB{ glm::vec3(-0.5f), glm::vec3(0.5f) };
		const Ref<MeshSource> source = Ref<MeshSource>::Create(std::vector<Vertex>(24), std::vector<Index>(12), std::vector<Submesh>{ submesh });
		source->Handle = AssetHandle();
		assets->MemoryAssets[source->Handle] = source;
		const Ref<StaticMesh> box = Ref<StaticMesh>::Create(source->Handle, false);
		box->Handle = AssetHandle();
		// Shadow casters would take five object indices each (main view and four cascades);
		// 100,000 of them would not fit the frame's 102,400.
		const Ref<MaterialAsset> material = Ref<MaterialAsset>::Create(false);
		if (material->GetMaterial())
			material->GetMaterial()->SetFlags(material->GetMaterial()->GetFlags() | 16);
		material->Handle = AssetHandle();
		assets->MemoryAssets[material->Handle] = material;
		const Ref<MaterialTable> table = Ref<MaterialTable>::Create(1u);
		table->SetMaterial(0, material->Handle);

		const Ref<Scene> scene = Ref<Scene>::Create("Bench");
		const Ref<SceneRenderer> renderer = Ref<SceneRenderer>::Create(scene);
		renderer->SetViewportSize(256, 256);
		SceneRendererCamera camera;
		camera.Camera = Camera(60.0f, 256.0f, 256.0f, 0.1f, 1000.0f);
		camera.ViewMatrix = glm::mat4(1.0f);

		std::printf("SceneRenderer::SubmitStaticMesh, CPU per instance, one box, warm frames\n");
		std::printf("%9s %12s %12s %8s %16s\n", "instances", "submit us", "append us", "ratio", "allocs/instance");
		double perInstanceAt1k = 0.0;
		double perInstanceAt100k = 0.0;
		for (const uint32_t count : { 1'000u, 10'000u, 100'000u })
		{
			const std::vector<glm::mat4> transforms = Transforms(count);
			double best = 1e30;
			uint64_t allocations = 0;
			uint64_t measuredInstances = 0;
			for (int frame = 0; frame < 12; ++frame)
			{
				renderer->BeginScene(camera);
				const uint64_t allocationsBefore = Bench::AllocationCount();
				const Clock::time_point start = Clock::now();
				for (const glm::mat4& transform : transforms)
					renderer->SubmitStaticMesh(box, source, table, transform, nullptr);
				const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
				const uint64_t frameAllocations = Bench::AllocationCount() - allocationsBefore;
				renderer->EndScene();
				if (frame < 2)
					continue; // warm-up: the frame containers reach their size
				best = std::min(best, seconds);
				allocations += frameAllocations;
				measuredInstances += count;
			}
			if (renderer->GetStatistics().Instances != count)
				std::printf("warning: the flush counted %u instances\n", renderer->GetStatistics().Instances);

			std::vector<glm::mat4> appended;
			double bare = 1e30;
			for (int frame = 0; frame < 12; ++frame)
			{
				appended.clear();
				const Clock::time_point start = Clock::now();
				for (const glm::mat4& transform : transforms)
					appended.push_back(transform);
				std::atomic_signal_fence(std::memory_order_seq_cst);
				if (frame >= 2)
					bare = std::min(bare, std::chrono::duration<double>(Clock::now() - start).count());
			}

			const double perInstance = best / count * 1e6;
			const double barePerInstance = bare / count * 1e6;
			if (count == 1'000u)
				perInstanceAt1k = perInstance;
			if (count == 100'000u)
				perInstanceAt100k = perInstance;
			std::printf("%9u %12.4f %12.4f %8.1f %16.4f\n", count, perInstance, barePerInstance, perInstance / barePerInstance,
				double(allocations) / double(measuredInstances));
		}
		std::printf("per-instance time, 100k / 1k: %.2f\n", perInstanceAt100k / perInstanceAt1k);
	}
	Project::SetActiveState(nullptr, nullptr);
}

void Run(RHI::IDevice* device)
{
	Submissions();
	LitFrames(device);
}

} // namespace

int main()
{
	return Vorna::Bench::RunOnHeadlessDevice(Run, VORNA_BENCH_SHADER_PACK, true);
}
