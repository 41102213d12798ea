// Draws Dear ImGui's demo window through the engine's ImGui renderer for a number of frames and,
// every 100 frames, prints how many pipelines, binding sets and textures were created in them: after
// the first frames a steady UI creates nothing. It prints the back-buffer count first. With
// --resize-at the target is resized to half size before that frame, which must build one new
// pipeline per back buffer and nothing else. By default it runs on the headless device's offscreen
// target (no display needed). --window runs in the application's visible GLFW window on its surface
// swap chain instead: window events are polled every frame, the resize changes the window's size and
// the swap chain follows the framebuffer-size event; closing the window ends the run early. Exits 1
// when the renderer cannot start or the validation gate counted an error. --gizmo draws the
// transform gizmo composed for one operation over a grey viewport in place of the demo window, and
// first prints where its X, Y and Z handles are ("gizmo check <axis> <x> <y> <channel>"). --ui-kit
// draws the start-up splash at half progress, three stacked toasts, or an open asset picker beside a
// property group, and prints the points a screen
// check reads ("ui-kit check <name> <x> <y>").
//
//   ImGuiHarness [--window] [--frames=300] [--width=1280] [--height=720] [--resize-at=<frame>]
//                [--gizmo=translate|rotate|scale|universal] [--ui-kit=splash|toasts|pickers]

#include "GizmoScene.h"
#include "UiKitScene.h"

#include "Vorna/Core/Application.h"
#include "Vorna/Core/CommandLineParser.h"
#include "Vorna/Core/Core.h"
#include "Vorna/Core/Log.h"
#include "Vorna/Core/Events/Event.h"
#include "Vorna/Core/Window.h"
#include "Vorna/ImGui/ImGuiRenderer.h"
#include "Vorna/Platform/GLFW/GLFWWindow.h"
#include "Vorna/Platform/Vulkan/DeviceManager.h"
#include "Vorna/Platform/Vulkan/VulkanSwapChain.h"
#include "Vorna/Platform/Vulkan/VulkanValidationGate.h"
#include "Vorna/Renderer/Renderer.h"
#include "Vorna/Renderer/RendererAPI.h"
#include "Vorna/Utilities/FileSystem.h"

#include <imgui.h>

#include <chrono>
#include <cstdio>
#include <functional>
#include <thread>
#include <utility>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string_view>

namespace {

constexpr uint32_t ReportEvery = 100;

Vorna::ApplicationSpecification HarnessSpecification(uint32_t width, uint32_t height, bool window)
{
	Vorna::ApplicationSpecification specification;
	specification.Name = "ImGuiHarness";
	specification.CoreThreadingPolicy = Vorna::ThreadingPolicy::SingleThreaded;
	specification.EnableImGui = false; // the harness drives its own context
	specification.InitPhysics = false;
	specification.InitScriptEngine = false;
	specification.InitAudioEngine = false;
	specification.InitFonts = false;
	specification.StartHidden = !window;
	specification.StartMaximized = false;
	specification.WindowWidth = float(width);
	specification.WindowHeight = float(height);
	if (const std::filesystem::path engineRoot = Vorna::FileSystem::TryGetEngineRoot(); !engineRoot.empty())
		specification.RenderConfig.ShaderPackPath = (engineRoot / "Resources" / "ShaderPack.vsp").string();
	return specification;
}

// ImGui measures in the window's logical units and draws at its pixel scale.
void FollowWindowSize(const Vorna::Window& window)
{
	ImGuiIO& io = ImGui::GetIO();
	const glm::vec2 logical = window.GetLogicalSize();
	const auto [width, height] = window.GetFramebufferPixelSize();
	io.DisplaySize = ImVec2(logical.x, logical.y);
	io.DisplayFramebufferScale = logical.x > 0.0f && logical.y > 0.0f ? ImVec2(float(width) / logical.x, float(height) / logical.y) : ImVec2(1.0f, 1.0f);
}

// Asks the window system for a new window size and polls until it has arrived. X applies a resize
// asynchronously: the wait makes the framebuffer-size event re-create the swap chain before the
// frame the harness names, not at some later frame's acquire. False when the size did not arrive
// within two seconds.
bool ResizeWindow(Vorna::Application& application, Vorna::GLFWWindow& window, uint32_t width, uint32_t height)
{
	const std::pair<uint32_t, uint32_t> before = window.GetFramebufferPixelSize();
	window.SetWindowSize(glm::vec2(float(width), float(height)));
	const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(2);
	while (std::chrono::steady_clock::now() < deadline)
	{
		application.ProcessEvents();
		const std::pair<uint32_t, uint32_t> pixels = window.GetFramebufferPixelSize();
		const glm::vec2 os = window.GetOsSize();
		if (uint32_t(os.x) == width && uint32_t(os.y) == height && pixels != before && pixels.first != 0 && pixels.second != 0)
			return true;
		std::this_thread::sleep_for(std::chrono::milliseconds(5));
	}
	return false;
}

// One ImGui frame of the picture, drawn into the target's next image. Returns the index of the back
// buffer drawn into, or -1 when no image was acquired.
int DrawFrame(Vorna::ImGuiRenderer& renderer, Vorna::VulkanSwapChain& target, const std::function<void()>& drawPicture)
{
	renderer.BeginFrame();
	ImGui::NewFrame();
	drawPicture();
	ImGui::Render();
	if (!target.BeginFrame())
		return -1;
	const int backBuffer = int(target.GetCurrentBackBufferIndex());
	renderer.RenderToSwapchain(ImGui::GetMainViewport(), &target);
	target.Present();
	return backBuffer;
}

// The back buffers a chain handed out: each needs its own pipeline once, so this is what the
// pipeline count of a chain's lifetime must match. A window system may keep reusing the same few.
class BackBuffersDrawnInto
{
public:
	void Add(int index)
	{
		if (index >= 0)
			m_Indices.insert(index);
	}
	// Reports and forgets them (the chain is about to be re-created, or the run ends).
	void Report(const Vorna::VulkanSwapChain& target)
	{
		std::printf("drawn into %zu of %u back buffers\n", m_Indices.size(), target.GetBackBufferCount());
		m_Indices.clear();
	}

private:
	std::set<int> m_Indices;
};

} // namespace

int main(int argc, char** argv)
{
	const Vorna::CommandLineParser parser(argc, argv, { "window" }, false);
	const bool windowed = parser.HaveOpt("window");
	const uint32_t frames = parser.GetNumber<uint32_t>("frames", 300, 1);
	const uint32_t width = parser.GetNumber<uint32_t>("width", 1280, 1);
	const uint32_t height = parser.GetNumber<uint32_t>("height", 720, 1);
	const uint32_t resizeAt = parser.GetNumber<uint32_t>("resize-at", 0);
	std::optional<Vorna::Gizmos::TransformGizmo::Op> gizmoOperation;
	if (parser.HaveOpt("gizmo"))
	{
		gizmoOperation = GizmoScene::ParseOperation(parser.GetOpt("gizmo"));
		if (!gizmoOperation)
		{
			std::fprintf(stderr, "--gizmo takes translate, rotate, scale or universal\n");
			return 2;
		}
	}
	std::optional<UiKitScene::Picture> uiKitPicture;
	if (parser.HaveOpt("ui-kit"))
	{
		uiKitPicture = UiKitScene::ParsePicture(parser.GetOpt("ui-kit"));
		if (!uiKitPicture)
		{
			std::fprintf(stderr, "--ui-kit takes splash, toasts or pickers\n");
			return 2;
		}
	}

	Vorna::InitializeCore();
	Vorna::RendererAPI::SetAPI(Vorna::RendererAPIType::Vulkan);
	if (windowed)
		Vorna::RegisterGLFWWindowSystem();
	int exitCode = 0;
	{
		auto application = std::make_unique<Vorna::Application>(HarnessSpecification(width, height, windowed));
		Vorna::Window& window = *application->GetWindow();
		Vorna::VulkanSwapChain* target = window.GetSwapChain();
		auto* glfwWindow = dynamic_cast<Vorna::GLFWWindow*>(&window);
		if (windowed)
		{
			// Application::Run is not used: the harness drives its frames, so it routes the window's
			// events (the framebuffer-size one re-creates the swap chain) and shows the window itself.
			window.SetEventCallback([app = application.get()](Vorna::Event& event) { app->OnEvent(event); });
			window.Show();
		}
		ImGuiContext* context = ImGui::CreateContext();
		ImGuiIO& io = ImGui::GetIO();
		io.IniFilename = nullptr;
		io.DeltaTime = 1.0f / 60.0f;
		io.DisplaySize = ImVec2(float(width), float(height));

		Vorna::Renderer::BeginImmediateSubmission();
		auto renderer = std::make_unique<Vorna::ImGuiRenderer>();
		if (!target || (windowed && !glfwWindow) || !renderer->Init())
		{
			std::fprintf(stderr, "The ImGui renderer could not start (no device, no window, or no \"ImGui\" shader)\n");
			exitCode = 1;
		}
		else
		{
			std::printf("swap chain: %u back buffers\n", target->GetBackBufferCount());
		}
		std::optional<GizmoScene> gizmo;
		if (exitCode == 0 && gizmoOperation)
		{
			gizmo.emplace(*gizmoOperation, glm::vec2(float(width), float(height)));
			for (const GizmoScene::CheckPoint& point : gizmo->CheckPoints())
				std::printf("gizmo check %s %d %d %d\n", point.Name, int(point.Screen.x), int(point.Screen.y), point.Channel);
		}
		std::optional<UiKitScene> uiKit;
		if (exitCode == 0 && uiKitPicture)
			uiKit.emplace(*uiKitPicture, glm::vec2(float(width), float(height)));
		const std::function<void()> drawPicture = [&gizmo, &uiKit] {
			if (gizmo)
				gizmo->Draw();
			else if (uiKit)
				uiKit->Draw();
			else
				ImGui::ShowDemoWindow();
		};
		Vorna::ImGuiRenderer::Counters reported;
		BackBuffersDrawnInto drawnInto;
		for (uint32_t frame = 1; exitCode == 0 && frame <= frames; ++frame)
		{
			if (windowed)
			{
				application->ProcessEvents();
				if (!application->IsRunning())
					break;
			}
			if (frame == resizeAt)
			{
				drawnInto.Report(*target);
				if (windowed && !ResizeWindow(*application, *glfwWindow, width / 2, height / 2))
				{
					std::fprintf(stderr, "The window did not take the size %ux%u\n", width / 2, height / 2);
					exitCode = 1;
					break;
				}
				if (!windowed)
				{
					target->OnResize(width / 2, height / 2);
					io.DisplaySize = ImVec2(float(width / 2), float(height / 2));
				}
				std::printf("resized to %ux%u before frame %u\n", width / 2, height / 2, frame);
			}
			if (windowed)
				FollowWindowSize(window);
			drawnInto.Add(DrawFrame(*renderer, *target, drawPicture));
			// As the application's frame loop does, free what the device retired.
			if (Vorna::DeviceManager* deviceManager = Vorna::Application::GetGraphicsDeviceManager())
			{
				std::scoped_lock lock(Vorna::Renderer::GetGraphicsQueueLock());
				deviceManager->RunGarbageCollection();
			}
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
		if (exitCode == 0)
			drawnInto.Report(*target);
		std::fflush(stdout);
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
