// Milliseconds per frame of clearing a 1280x720 image and presenting it: our path (swap chain, RHI
// command list, graphics-queue lock, frame-slot event queries) against the bare Vulkan loop of
// BareVulkanClear.h (one command buffer and fence per frame slot, the same present mode), on the same device.
// Then the offscreen variant: the headless application's offscreen target cleared through a
// RenderCommandBuffer, against a bare offscreen clear and submit. The windowed part needs a display
// (run under xvfb-run); vsync is off on both sides. Exits 1 when the validation gate counted errors.

#include "BareVulkanClear.h"

#include "Vorna/Core/Application.h"
#include "Vorna/Core/Core.h"
#include "Vorna/Core/Log.h"
#include "Vorna/Core/Window.h"
#include "Vorna/Platform/GLFW/GLFWWindow.h"
#include "Vorna/Platform/Vulkan/OffscreenSwapChain.h"
#include "Vorna/Platform/Vulkan/SurfaceSwapChain.h"
#include "Vorna/Platform/Vulkan/SwapChainPolicy.h"
#include "Vorna/Platform/Vulkan/VulkanDeviceManager.h"
#include "Vorna/Platform/Vulkan/VulkanHpp.h"
#include "Vorna/Platform/Vulkan/VulkanValidationGate.h"
#include "Vorna/Renderer/RenderCommandBuffer.h"
#include "Vorna/Renderer/Renderer.h"
#include "Vorna/Renderer/RendererAPI.h"

#define GLFW_INCLUDE_VULKAN
#include <GLFW/glfw3.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

namespace {

#define VK VULKAN_HPP_DEFAULT_DISPATCHER

constexpr uint32_t Width = 1280;
constexpr uint32_t Height = 720;
constexpr int Frames = 300;
using BareVulkan::MillisecondsPerFrame;
using BareVulkan::Slots;

void RunWindowed()
{
	glfwInitHint(GLFW_PLATFORM, Vorna::ChooseGLFWPlatform(GLFW_ANY_PLATFORM));
	if (!std::getenv("DISPLAY") || !glfwInit())
	{
		std::printf("windowed: skipped (no display; run under xvfb-run)\n");
		return;
	}
	glfwWindowHint(GLFW_CLIENT_API, GLFW_NO_API);
	GLFWwindow* window = glfwCreateWindow(int(Width), int(Height), "SwapChainBench", nullptr, nullptr);
	{
		Vorna::VulkanDeviceManager manager(window);
		Vorna::DeviceCreationParameters parameters;
		parameters.backBufferWidth = Width;
		parameters.backBufferHeight = Height;
		parameters.maxFramesInFlight = Slots;
		parameters.vsyncEnabled = false;
		if (!window || !manager.CreateDevice(parameters, "SwapChainBench"))
		{
			std::printf("windowed: skipped (no device)\n");
			return;
		}
		VkSurfaceKHR surface = VK_NULL_HANDLE;
		glfwCreateWindowSurface(manager.m_Instance, window, nullptr, &surface);
		manager.InitSurfaceCapabilities(reinterpret_cast<uint64_t>(surface));
		Vorna::RHI::IDevice* device = manager.GetDevice();

		// Ours.
		double ours = 0.0;
		{
			auto swapChain = std::make_unique<Vorna::SurfaceSwapChain>(manager, surface);
			swapChain->Create(Width, Height, VK_NULL_HANDLE, true);
			Vorna::RHI::CommandListHandle lists[Slots] = { device->createCommandList(), device->createCommandList(), device->createCommandList() };
			const auto start = std::chrono::steady_clock::now();
			for (int frame = 0; frame < Frames; ++frame)
			{
				glfwPollEvents();
				if (!swapChain->BeginFrame())
					continue;
				Vorna::RHI::ICommandList* list = lists[frame % Slots];
				list->open();
				Vorna::RHI::utils::ClearColorAttachment(list, swapChain->GetCurrentFramebuffer(), 0, { 0.2f, 0.4f, 0.6f, 1.0f });
				list->close();
				{
					std::scoped_lock lock(Vorna::Renderer::GetGraphicsQueueLock());
					device->queueWaitForSemaphore(Vorna::RHI::CommandQueue::Graphics, swapChain->GetCurrentAcquireSemaphore(), 0);
					device->executeCommandLists(&list, 1);
				}
				swapChain->Present();
				std::scoped_lock lock(Vorna::Renderer::GetGraphicsQueueLock());
				device->runGarbageCollection();
			}
			ours = MillisecondsPerFrame(start, Frames);
			swapChain->Destroy(false, false);
		}

		// Bare Vulkan on the same surface and device, the same present mode.
		const double bare = BareVulkan::ClearAndPresent(manager, surface, Frames, [] { glfwPollEvents(); });
		VK.vkDestroySurfaceKHR(manager.m_Instance, surface, nullptr);
		std::printf("windowed %ux%u, %s: ours %.3f ms/frame, bare Vulkan %.3f ms/frame, ratio %.2f\n", Width, Height, manager.GetRendererString(), ours, bare,
			ours / bare);
	}
	glfwDestroyWindow(window);
	glfwTerminate();
}

void RunOffscreen()
{
	Vorna::ApplicationSpecification specification;
	specification.WindowWidth = float(Width);
	specification.WindowHeight = float(Height);
	specification.CoreThreadingPolicy = Vorna::ThreadingPolicy::SingleThreaded;
	specification.EnableImGui = false;
	specification.InitPhysics = false;
	specification.InitScriptEngine = false;
	specification.InitAudioEngine = false;
	specification.InitFonts = false;
	specification.StartHidden = true;
	Vorna::RendererAPI::SetAPI(Vorna::RendererAPIType::Vulkan);
	Vorna::Application application(specification);
	auto* target = dynamic_cast<Vorna::OffscreenSwapChain*>(application.GetWindow()->GetSwapChain());
	Vorna::DeviceManager* deviceManager = Vorna::Application::GetGraphicsDeviceManager();
	if (!target || !deviceManager)
	{
		std::printf("offscreen: skipped (no device)\n");
		return;
	}
	Vorna::RHI::IDevice* device = deviceManager->GetDevice();

	Vorna::Renderer::BeginImmediateSubmission();
	Vorna::Ref<Vorna::RenderCommandBuffer> commandBuffer = Vorna::Ref<Vorna::RenderCommandBuffer>::Create(0, false, "Bench clear");
	auto start = std::chrono::steady_clock::now();
	for (int frame = 0; frame < Frames; ++frame)
	{
		target->BeginFrame();
		commandBuffer->RT_Begin();
		Vorna::RHI::utils::ClearColorAttachment(commandBuffer->GetActiveCommandList(), target->GetCurrentFramebuffer(), 0, { 0.2f, 0.4f, 0.6f, 1.0f });
		commandBuffer->RT_End();
		commandBuffer->RT_Submit();
		target->Present();
		std::scoped_lock lock(Vorna::Renderer::GetGraphicsQueueLock());
		device->runGarbageCollection();
	}
	const double ours = MillisecondsPerFrame(start, Frames);
	Vorna::Renderer::EndImmediateSubmission();

	const double bare = BareVulkan::ClearOffscreen(device, Width, Height, Frames);
	std::printf("offscreen %ux%u: ours %.3f ms/frame, bare Vulkan %.3f ms/frame, ratio %.2f\n", Width, Height, ours, bare, ours / bare);
}

#undef VK

} // namespace

int main()
{
	Vorna::InitializeCore();
	RunWindowed();
	RunOffscreen();
	Vorna::ShutdownCore();
	if (Vorna::VulkanValidationGate::GetErrorCount() > 0)
	{
		std::fprintf(stderr, "Vulkan validation reported %llu error(s)\n", static_cast<unsigned long long>(Vorna::VulkanValidationGate::GetErrorCount()));
		return 1;
	}
	return 0;
}
