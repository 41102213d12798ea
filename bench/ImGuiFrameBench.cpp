// Milliseconds per frame of the application's frame with its ImGui layer at 1280x720: an empty
// ImGui frame, then 50 ImGui windows with a line of text each, each figure beside the bare Vulkan
// clear-and-present loop of BareVulkanClear.h on the same device as a ratio. First the offscreen
// variant (the headless application's offscreen target against a bare offscreen clear and submit),
// then the windowed one in a GLFW window, which needs a display (run under xvfb-run); vsync is off
// on both sides. Runs beside the editor program, whose engine root holds the fonts and the shader
// pack. Exits 1 when the validation gate counted errors.

#include "BareVulkanClear.h"

#include "Vorna/Core/Application.h"
#include "Vorna/Core/Core.h"
#include "Vorna/Core/Layer.h"
#include "Vorna/Core/Window.h"
#include "Vorna/Platform/GLFW/GLFWWindow.h"
#include "Vorna/Platform/Vulkan/VulkanDeviceManager.h"
#include "Vorna/Platform/Vulkan/VulkanValidationGate.h"
#include "Vorna/Renderer/RendererAPI.h"
#include "Vorna/Utilities/FileSystem.h"

#define GLFW_INCLUDE_VULKAN
#include <GLFW/glfw3.h>
#include <imgui.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

namespace {

constexpr uint32_t Width = 1280;
constexpr uint32_t Height = 720;
constexpr int WarmFrames = 30;
constexpr int Frames = 300;
constexpr int ManyWindows = 50;

// Draws `Windows` small ImGui windows in a grid, each with a line of text.
class WindowsLayer : public Vorna::Layer
{
public:
	WindowsLayer() : Layer("ImGuiFrameBench") {}

	void OnImGuiRender() override
	{
		for (int i = 0; i < Windows; ++i)
		{
			ImGui::SetNextWindowPos(ImVec2(float(10 + (i % 10) * 125), float(10 + (i / 10) * 140)), ImGuiCond_Always);
			ImGui::SetNextWindowSize(ImVec2(120.0f, 130.0f), ImGuiCond_Always);
			const std::string name = "Window " + std::to_string(i);
			ImGui::Begin(name.c_str(), nullptr, ImGuiWindowFlags_NoSavedSettings);
			ImGui::Text("Line of text %d", i);
			ImGui::End();
		}
	}

	int Windows = 0;
};

Vorna::ApplicationSpecification BenchSpecification(bool windowed)
{
	Vorna::ApplicationSpecification specification;
	specification.Name = "ImGuiFrameBench";
	specification.WindowWidth = float(Width);
	specification.WindowHeight = float(Height);
	specification.CoreThreadingPolicy = Vorna::ThreadingPolicy::SingleThreaded;
	specification.EnableImGui = true;
	specification.VSync = false;
	specification.InitPhysics = false;
	specification.InitScriptEngine = false;
	specification.InitAudioEngine = false;
	specification.InitFonts = false;
	specification.StartHidden = !windowed;
	specification.StartMaximized = false;
	if (const std::filesystem::path engineRoot = Vorna::FileSystem::TryGetEngineRoot(); !engineRoot.empty())
		specification.RenderConfig.ShaderPackPath = (engineRoot / "Resources" / "ShaderPack.vsp").string();
	return specification;
}

// Milliseconds per frame of the application's own frames with `windows` ImGui windows.
double TimeFrames(Vorna::Application& application, WindowsLayer& layer, int windows)
{
	layer.Windows = windows;
	for (int frame = 0; frame < WarmFrames; ++frame)
	{
		application.ProcessEvents();
		application.SubmitFrame(false);
	}
	const auto start = std::chrono::steady_clock::now();
	for (int frame = 0; frame < Frames; ++frame)
	{
		application.ProcessEvents();
		application.SubmitFrame(false);
	}
	return BareVulkan::MillisecondsPerFrame(start, Frames);
}

void Report(const char* variant, double empty, double many, double bare)
{
	std::printf("%s %ux%u: empty ImGui frame %.3f ms/frame (ratio %.2f), %d ImGui windows %.3f ms/frame (ratio %.2f), bare Vulkan clear %.3f ms/frame\n", variant,
		Width, Height, empty, empty / bare, ManyWindows, many, many / bare, bare);
}

void RunOffscreen()
{
	auto application = std::make_unique<Vorna::Application>(BenchSpecification(false));
	Vorna::DeviceManager* deviceManager = Vorna::Application::GetGraphicsDeviceManager();
	if (!deviceManager || !application->GetWindow()->GetSwapChain())
	{
		std::printf("offscreen: skipped (no device)\n");
		return;
	}
	auto* layer = new WindowsLayer();
	application->PushLayer(layer);
	const double empty = TimeFrames(*application, *layer, 0);
	const double many = TimeFrames(*application, *layer, ManyWindows);
	const double bare = BareVulkan::ClearOffscreen(deviceManager->GetDevice(), Width, Height, Frames);
	Report("offscreen", empty, many, bare);
}

void RunWindowed()
{
	if (!std::getenv("DISPLAY"))
	{
		std::printf("windowed: skipped (no display; run under xvfb-run)\n");
		return;
	}
	Vorna::RegisterGLFWWindowSystem();
	auto application = std::make_unique<Vorna::Application>(BenchSpecification(true));
	auto* manager = dynamic_cast<Vorna::VulkanDeviceManager*>(Vorna::Application::GetGraphicsDeviceManager());
	if (!manager || !application->GetWindow()->GetSwapChain())
	{
		std::printf("windowed: skipped (no device)\n");
		return;
	}
	application->GetWindow()->Show();
	auto* layer = new WindowsLayer();
	application->PushLayer(layer);
	const double empty = TimeFrames(*application, *layer, 0);
	const double many = TimeFrames(*application, *layer, ManyWindows);

	// The reference path in a plain window of the same size on the same device.
	glfwWindowHint(GLFW_CLIENT_API, GLFW_NO_API);
	GLFWwindow* window = glfwCreateWindow(int(Width), int(Height), "ImGuiFrameBench bare", nullptr, nullptr);
	VkSurfaceKHR surface = VK_NULL_HANDLE;
	glfwCreateWindowSurface(manager->m_Instance, window, nullptr, &surface);
	const double bare = BareVulkan::ClearAndPresent(*manager, surface, Frames, [] { glfwPollEvents(); });
	VULKAN_HPP_DEFAULT_DISPATCHER.vkDestroySurfaceKHR(manager->m_Instance, surface, nullptr);
	glfwDestroyWindow(window);
	Report("windowed", empty, many, bare);
}

} // namespace

int main()
{
	Vorna::InitializeCore();
	Vorna::RendererAPI::SetAPI(Vorna::RendererAPIType::Vulkan);
	RunOffscreen();
	RunWindowed();
	Vorna::ShutdownCore();
	if (Vorna::VulkanValidationGate::GetErrorCount() > 0)
	{
		std::fprintf(stderr, "Vulkan validation reported %llu error(s)\n", static_cast<unsigned long long>(Vorna::VulkanValidationGate::GetErrorCount()));
		return 1;
	}
	return 0;
}
