// Draws Dear ImGui's demo window through the engine's ImGui renderer for a number of frames and,
// every 100 frames, prints how many pipelines, binding sets and textures were created in them: after
// the first frames a steady UI creates nothing. With --resize-at the target is resized before that
// frame, which must build one new pipeline per back buffer and nothing else. Runs on the headless
// device's offscreen target (no display needed). Exits 1 when the renderer cannot start or the
// validation gate counted an error.
//
//   ImGuiHarness [--frames=300] [--width=1280] [--height=720] [--resize-at=<frame>]

#include "Vorna/Core/Application.h"
#include "Vorna/Core/CommandLineParser.h"
#include "Vorna/Core/Core.h"
#include "Vorna/Core/Log.h"
#include "Vorna/Core/Window.h"
#include "Vorna/ImGui/ImGuiRenderer.h"
#include "Vorna/Platform/Vulkan/OffscreenSwapChain.h"
#include "Vorna/Platform/Vulkan/VulkanValidationGate.h"
#include "Vorna/Renderer/Renderer.h"
#include "Vorna/Renderer/RendererAPI.h"
#include "Vorna/Utilities/FileSystem.h"

#include <imgui.h>

#include <charconv>
#include <cstdio>
#include <memory>
#include <string_view>

namespace {

constexpr uint32_t ReportEvery = 100;

uint32_t ReadNumber(const Vorna::CommandLineParser& parser, const char* name, uint32_t fallback)
{
	if (!parser.HaveOpt(name))
		return fallback;
	const std::string_view text = parser.GetOpt(name);
	uint32_t value = 0;
	const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
	return error == std::errc() && end == text.data() + text.size() && value > 0 ? value : fallback;
}

Vorna::ApplicationSpecification HarnessSpecification(uint32_t width, uint32_t height)
{
	Vorna::ApplicationSpecification specification;
	specification.Name = "ImGuiHarness";
	specification.CoreThreadingPolicy = Vorna::ThreadingPolicy::SingleThreaded;
	specification.EnableImGui = false; // the harness drives its own context
	specification.InitPhysics = false;
	specification.InitScriptEngine = false;
	specification.InitAudioEngine = false;
	specification.InitFonts = false;
	specification.StartHidden = true;
	specification.WindowWidth = float(width);
	specification.WindowHeight = float(height);
	if (const std::filesystem::path engineRoot = Vorna::FileSystem::TryGetEngineRoot(); !engineRoot.empty())
		specification.RenderConfig.ShaderPackPath = (engineRoot / "Resources" / "ShaderPack.vsp").string();
	return specification;
}

// One ImGui frame with the demo window, drawn into the target's next image.
void DrawFrame(Vorna::ImGuiRenderer& renderer, Vorna::OffscreenSwapChain& target)
{
	renderer.BeginFrame();
	ImGui::NewFrame();
	ImGui::ShowDemoWindow();
	ImGui::Render();
	if (target.BeginFrame())
	{
		renderer.RenderToSwapchain(ImGui::GetMainViewport(), &target);
		target.Present();
	}
}

} // namespace

int main(int argc, char** argv)
{
	const Vorna::CommandLineParser parser(argc, argv, {}, false);
	const uint32_t frames = ReadNumber(parser, "frames", 300);
	const uint32_t width = ReadNumber(parser, "width", 1280);
	const uint32_t height = ReadNumber(parser, "height", 720);
	const uint32_t resizeAt = ReadNumber(parser, "resize-at", 0);

	Vorna::InitializeCore();
	Vorna::RendererAPI::SetAPI(Vorna::RendererAPIType::Vulkan);
	int exitCode = 0;
	{
		auto application = std::make_unique<Vorna::Application>(HarnessSpecification(width, height));
		auto* target = dynamic_cast<Vorna::OffscreenSwapChain*>(application->GetWindow()->GetSwapChain());
		ImGuiContext* context = ImGui::CreateContext();
		ImGuiIO& io = ImGui::GetIO();
		io.IniFilename = nullptr;
		io.DeltaTime = 1.0f / 60.0f;
		io.DisplaySize = ImVec2(float(width), float(height));

		Vorna::Renderer::BeginImmediateSubmission();
		auto renderer = std::make_unique<Vorna::ImGuiRenderer>();
		if (!target || !renderer->Init())
		{
			std::fprintf(stderr, "The ImGui renderer could not start (no device, or no \"ImGui\" shader)\n");
			exitCode = 1;
		}
		Vorna::ImGuiRenderer::Counters reported;
		for (uint32_t frame = 1; exitCode == 0 && frame <= frames; ++frame)
		{
			if (frame == resizeAt)
			{
				target->OnResize(width / 2, height / 2);
				io.DisplaySize = ImVec2(float(width / 2), float(height / 2));
				std::printf("resized to %ux%u before frame %u\n", width / 2, height / 2, frame);
			}
			DrawFrame(*renderer, *target);
			if (frame % ReportEvery == 0 || frame == frames)
			{
				const Vorna::ImGuiRenderer::Counters now = renderer->GetCounters();
				std::printf("frames %u-%u: created %llu pipelines, %llu binding sets, %llu textures\n", (frame - 1) / ReportEvery * ReportEvery + 1, frame,
					static_cast<unsigned long long>(now.Pipelines - reported.Pipelines), static_cast<unsigned long long>(now.BindingSets - reported.BindingSets),
					static_cast<unsigned long long>(now.Textures - reported.Textures));
				std::fflush(stdout);
				reported = now;
			}
		}
		renderer->Shutdown();
		renderer.reset();
		Vorna::ImGuiRenderer::StaticShutdown();
		ImGui::DestroyContext(context);
		Vorna::Renderer::EndImmediateSubmission();
	}
	Vorna::ShutdownCore();

	if (Vorna::VulkanValidationGate::GetErrorCount() > 0)
	{
		std::fprintf(stderr, "Vulkan validation reported %llu error(s)\n", static_cast<unsigned long long>(Vorna::VulkanValidationGate::GetErrorCount()));
		return 1;
	}
	return exitCode;
}
