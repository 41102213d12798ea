// CPU microseconds per instance submitted to SceneRenderer::SubmitStaticMesh (one box, its own
// transform per instance, one material that casts no shadow) at 1,000, 10,000 and 100,000
// instances in one frame, beside a bare loop appending the same matrices to a warm vector, as a
// ratio; the 100k/1k ratio of our per-instance time shows how the cost grows with the frame; the
// heap allocations inside the submission loops are counted per instance after warm-up frames.
// Only the submissions are timed: BeginScene and the flush (uploads and the clear pass) are not.
// Runs headless on whatever device the loader finds (lavapipe without a GPU). Exits 1 when the
// validation gate counted errors.

#include "AllocationCounter.h"
#include "HeadlessGpu.h"

#include "Vorna/Project/Project.h"
#include "Vorna/Renderer/Material.h"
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
#include <cstdlib>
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

void Run(RHI::IDevice*)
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

} // namespace

int main()
{
	return Vorna::Bench::RunOnHeadlessDevice(Run, VORNA_BENCH_SHADER_PACK);
}
