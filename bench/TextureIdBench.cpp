// The thumbnail grid's cost: ImGuiEx::GetTextureID for 500 images in one frame (the renderer's
// frame start included), beside the same frame of 500 bare ImGuiRenderer::CreateFrameTexture calls
// with the texture handles taken beforehand. Prints microseconds per frame and the ratio.
#include "Vorna/ImGui/ImGuiExImages.h"
#include "Vorna/ImGui/ImGuiRenderer.h"
#include "Vorna/ImGui/ImGuiTextureRegistry.h"
#include "Vorna/Renderer/Image.h"

#include "BenchTiming.h"
#include "HeadlessGpu.h"

#include <cstdio>
#include <vector>

namespace {

constexpr int ImageCount = 500;

void Measure()
{
	std::vector<Vorna::Ref<Vorna::Image2D>> images;
	std::vector<Vorna::RHI::TextureHandle> handles;
	for (int i = 0; i < ImageCount; ++i)
	{
		Vorna::ImageSpecification specification;
		specification.DebugName = "thumbnail";
		specification.Width = 4;
		specification.Height = 4;
		images.push_back(Vorna::Image2D::Create(specification));
		images.back()->Invalidate();
		handles.push_back(images.back()->GetHandle());
	}
	Vorna::ImGuiTextureRegistry& registry = Vorna::ImGuiRenderer::GetTextureRegistry();
	uint64_t sink = 0;
	const double ours = Vorna::Bench::SecondsPerCall([&] {
		registry.BeginFrame();
		for (const Vorna::Ref<Vorna::Image2D>& image : images)
			sink += uint64_t(Vorna::ImGuiEx::GetTextureID(image));
	});
	const double bare = Vorna::Bench::SecondsPerCall([&] {
		registry.BeginFrame();
		for (const Vorna::RHI::TextureHandle& handle : handles)
			sink += Vorna::ImGuiRenderer::CreateFrameTexture(handle.Get(), Vorna::RHI::AllSubresources, false, false);
	});
	registry.BeginFrame();
	Vorna::ImGuiRenderer::StaticShutdown();
	std::printf("%d texture ids per frame: GetTextureID %.1f us, bare CreateFrameTexture %.1f us, ratio (ours/bare) %.2f (checksum %llu)\n", ImageCount,
		ours * 1e6, bare * 1e6, ours / bare, static_cast<unsigned long long>(sink & 0xFF));
}

} // namespace

int main()
{
	return Vorna::Bench::RunOnHeadlessDevice([](Vorna::RHI::IDevice*) { Measure(); });
}
