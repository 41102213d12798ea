// Opens a plain GLFW window on the Vulkan device manager, clears every frame to
// (0.2, 0.4, 0.6, 1) and presents it, following the window's size (resizes, minimises). Prints one
// line per second and "presented N frames" at the end. Exits 1 when the device or window cannot be
// made, or when the validation gate counted an error.
//
//   SwapChainHarness [--frames=300] [--width=640] [--height=480] [--vsync] [--pace=<ms per frame>]

#include "Vorna/Core/CommandLineParser.h"
#include "Vorna/Core/Core.h"
#include "Vorna/Core/Log.h"
#include "Vorna/Platform/GLFW/GLFWWindow.h"
#include "Vorna/Platform/Vulkan/SurfaceSwapChain.h"
#include "Vorna/Platform/Vulkan/VulkanDeviceManager.h"
#include "Vorna/Platform/Vulkan/VulkanValidationGate.h"
#include "Vorna/RHI/Device.h"
#include "Vorna/Renderer/Renderer.h"

#define GLFW_INCLUDE_VULKAN
#include <GLFW/glfw3.h>

#include <chrono>
#include <cstdio>
#include <memory>
#include <string_view>
#include <thread>

namespace {

// A virtual display that has just started (or is busy with the previous test's clients) can refuse
// the first connection; a few spaced attempts tell that apart from a missing display.
bool StartGLFW()
{
	constexpr int Attempts = 5;
	for (int attempt = 1; attempt <= Attempts; ++attempt)
	{
		glfwInitHint(GLFW_PLATFORM, Vorna::ChooseGLFWPlatform(GLFW_ANY_PLATFORM));
		if (glfwInit())
			return true;
		if (attempt < Attempts)
			std::this_thread::sleep_for(std::chrono::milliseconds(200 * attempt));
	}
	return false;
}

} // namespace

int main(int argc, char** argv)
{
	const Vorna::CommandLineParser parser(argc, argv, { "vsync" }, false);
	const uint32_t frames = parser.GetNumber<uint32_t>("frames", 300, 1);
	const uint32_t width = parser.GetNumber<uint32_t>("width", 640, 1);
	const uint32_t height = parser.GetNumber<uint32_t>("height", 480, 1);
	const uint32_t paceMilliseconds = parser.GetNumber<uint32_t>("pace", 0);

	Vorna::Log::Init();
	glfwSetErrorCallback([](int code, const char* description) { std::fprintf(stderr, "GLFW error 0x%x: %s\n", code, description); });
	if (!StartGLFW())
	{
		std::fprintf(stderr, "GLFW could not start (no display?)\n");
		return 1;
	}
	glfwWindowHint(GLFW_CLIENT_API, GLFW_NO_API);
	GLFWwindow* window = glfwCreateWindow(int(width), int(height), "SwapChainHarness", nullptr, nullptr);
	if (!window)
	{
		std::fprintf(stderr, "No window\n");
		glfwTerminate();
		return 1;
	}

	int exitCode = 0;
	{
		auto manager = std::make_unique<Vorna::VulkanDeviceManager>(window);
		Vorna::DeviceCreationParameters parameters;
		parameters.backBufferWidth = width;
		parameters.backBufferHeight = height;
		parameters.swapChainImageCount = 3;
		parameters.maxFramesInFlight = 3;
		parameters.vsyncEnabled = parser.HaveOpt("vsync");
		parameters.ignoredVulkanValidationMessageLocations = { 0xc81ad50e };
		if (!manager->CreateDevice(parameters, "SwapChainHarness"))
		{
			std::fprintf(stderr, "Cannot initialize a VULKAN graphics device.\n");
			glfwDestroyWindow(window);
			glfwTerminate();
			return 1;
		}
		VkSurfaceKHR surface = VK_NULL_HANDLE;
		if (glfwCreateWindowSurface(manager->m_Instance, window, nullptr, &surface) != VK_SUCCESS)
		{
			std::fprintf(stderr, "Failed to create a GLFW window surface\n");
			return 1;
		}
		manager->InitSurfaceCapabilities(reinterpret_cast<uint64_t>(surface));

		Vorna::RHI::IDevice* device = manager->GetDevice();
		Vorna::RHI::CommandListHandle commandList = device->createCommandList();
		int framebufferWidth = 0, framebufferHeight = 0;
		glfwGetFramebufferSize(window, &framebufferWidth, &framebufferHeight);
		auto swapChain = std::make_unique<Vorna::SurfaceSwapChain>(*manager, surface);
		swapChain->Create(uint32_t(framebufferWidth), uint32_t(framebufferHeight), VK_NULL_HANDLE, true);

		uint32_t presented = 0;
		uint32_t skipped = 0;
		for (uint32_t frame = 0; frame < frames && !glfwWindowShouldClose(window); ++frame)
		{
			glfwPollEvents();
			glfwGetFramebufferSize(window, &framebufferWidth, &framebufferHeight);
			if (framebufferWidth > 0 && framebufferHeight > 0)
				swapChain->OnResize(uint32_t(framebufferWidth), uint32_t(framebufferHeight));

			if (!swapChain->BeginFrame())
			{
				++skipped;
				glfwWaitEventsTimeout(0.01);
				continue;
			}
			commandList->open();
			Vorna::RHI::utils::ClearColorAttachment(commandList, swapChain->GetCurrentFramebuffer(), 0, { 0.2f, 0.4f, 0.6f, 1.0f });
			commandList->close();
			{
				std::scoped_lock lock(Vorna::Renderer::GetGraphicsQueueLock());
				device->queueWaitForSemaphore(Vorna::RHI::CommandQueue::Graphics, swapChain->GetCurrentAcquireSemaphore(), 0);
				Vorna::RHI::ICommandList* lists[] = { commandList.Get() };
				device->executeCommandLists(lists, 1);
			}
			swapChain->Present();
			{
				std::scoped_lock lock(Vorna::Renderer::GetGraphicsQueueLock());
				device->runGarbageCollection();
			}
			if (paceMilliseconds > 0)
				glfwWaitEventsTimeout(paceMilliseconds / 1000.0);
			if (++presented % 60 == 0)
				std::printf("frame %u: %ux%u\n", presented, swapChain->GetWidth(), swapChain->GetHeight());
			std::fflush(stdout);
		}
		std::printf("presented %u frames (%u skipped without an image)\n", presented, skipped);

		swapChain->Destroy(true, false);
		swapChain.reset();
		commandList = nullptr;
		manager.reset();
	}
	glfwDestroyWindow(window);
	glfwTerminate();

	if (Vorna::VulkanValidationGate::GetErrorCount() > 0)
	{
		std::fprintf(stderr, "Vulkan validation reported %llu error(s)\n", static_cast<unsigned long long>(Vorna::VulkanValidationGate::GetErrorCount()));
		exitCode = 1;
	}
	Vorna::Log::Shutdown();
	return exitCode;
}
