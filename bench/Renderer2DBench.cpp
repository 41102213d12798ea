// CPU nanoseconds per quad appended by Renderer2D::DrawQuad (position, size, colour) at 10,000 and
// 100,000 quads in one frame, beside a plain copy of the same vertex bytes (four 44-byte vertices
// a quad) from an array made up front, as a ratio; with the heap allocations counted over the
// measured frames. The frames are warm: the buffers the first 100,000-quad frame adds are kept,
// so a steady frame allocates nothing per quad. BeginScene (the camera upload's submission) is
// timed alone and taken out of the per-quad figure; EndScene's upload and draws are timed apart,
// per frame. Runs headless on whatever device the loader finds (lavapipe without a GPU). Exits 1 when
// the validation gate counted errors.

#include "AllocationCounter.h"
#include "BenchTiming.h"
#include "HeadlessGpu.h"

#include "Vorna/Renderer/Renderer2D.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <vector>

namespace {

using namespace Vorna;

void AppendQuads(Renderer2D& renderer, uint32_t quads)
{
	for (uint32_t quad = 0; quad < quads; ++quad)
	{
		const float x = float(quad % 100) * 0.02f - 1.0f;
		const float y = float(quad / 100 % 100) * 0.02f - 1.0f;
		renderer.DrawQuad(glm::vec3(x, y, 0.0f), glm::vec2(0.01f), glm::vec4(1.0f, 0.5f, 0.25f, 1.0f));
	}
}

void Run(RHI::IDevice*)
{
	const Ref<Renderer2D> renderer = Ref<Renderer2D>::Create(Renderer2DSpecification {});
	// Warm-up: the largest frame adds the buffers every later frame reuses.
	renderer->BeginScene();
	AppendQuads(*renderer, 100'000);
	renderer->EndScene();

	std::printf("Renderer2D::DrawQuad (position, size, colour), CPU per quad, warm buffers\n");
	std::printf("%8s %12s %12s %8s %14s %15s %12s\n", "quads", "DrawQuad ns", "memcpy ns", "ratio", "allocs/frame", "BeginScene us", "EndScene ms");
	for (const uint32_t quads : { 10'000u, 100'000u })
	{
		const uint64_t allocationsBefore = Bench::AllocationCount();
		uint64_t frames = 0;
		const double append = Bench::SecondsPerCall([&] {
			renderer->BeginScene();
			AppendQuads(*renderer, quads);
			++frames;
		});
		const uint64_t allocations = Bench::AllocationCount() - allocationsBefore;

		const std::vector<Renderer2D::QuadVertex> source(size_t(quads) * 4, Renderer2D::QuadVertex { glm::vec3(0.0f), glm::vec4(1.0f), glm::vec2(0.0f), 0.0f, 1.0f });
		std::vector<Renderer2D::QuadVertex> target(source.size());
		const double copy = Bench::SecondsPerCall([&] {
			std::memcpy(target.data(), source.data(), source.size() * sizeof(Renderer2D::QuadVertex));
			std::atomic_signal_fence(std::memory_order_seq_cst);
		});

		renderer->BeginScene();
		AppendQuads(*renderer, quads);
		const double endScene = Bench::SecondsPerCall([&] { renderer->EndScene(); });

		const double beginScene = Bench::SecondsPerCall([&] { renderer->BeginScene(); });
		const double perQuad = std::max(0.0, append - beginScene) / quads * 1e9;
		const double copyPerQuad = copy / quads * 1e9;
		std::printf("%8u %12.2f %12.2f %8.2f %14.2f %15.1f %12.3f\n", quads, perQuad, copyPerQuad, perQuad / copyPerQuad, double(allocations) / double(frames), beginScene * 1e6,
					endScene * 1e3);
	}
}

} // namespace

int main()
{
	return Vorna::Bench::RunOnHeadlessDevice(Run, VORNA_BENCH_SHADER_PACK);
}
