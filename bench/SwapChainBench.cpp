// Milliseconds per frame of clearing a 1280x720 image and presenting it: our path (swap chain, RHI
// command list, graphics-queue lock, frame-slot event queries) against a bare Vulkan loop written
// here (one command buffer and fence per frame slot, the same present mode), on the same device.
// Then the offscreen variant: the headless application's offscreen target cleared through a
// RenderCommandBuffer, against a bare offscreen clear and submit. The windowed part needs a display
// (run under xvfb-run); vsync is off on both sides. Exits 1 when the validation gate counted errors.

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
constexpr uint32_t Slots = 3;
constexpr VkClearColorValue ClearColor{ { 0.2f, 0.4f, 0.6f, 1.0f } };

double MillisecondsPerFrame(std::chrono::steady_clock::time_point start, int frames)
{
	return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count() / frames;
}

// One command buffer and fence per frame slot, the image moved to the transfer layout, cleared and
// moved to `finalLayout`.
struct BareFrames
{
	VkDevice Device = VK_NULL_HANDLE;
	VkCommandPool Pool = VK_NULL_HANDLE;
	VkCommandBuffer Buffers[Slots] = {};
	VkFence Fences[Slots] = {};

	BareFrames(VkDevice device, uint32_t family) : Device(device)
	{
		VkCommandPoolCreateInfo poolInfo{ VK_STRUCTURE_TYPE_COMMAND_POOL_CREATE_INFO };
		poolInfo.flags = VK_COMMAND_POOL_CREATE_RESET_COMMAND_BUFFER_BIT;
		poolInfo.queueFamilyIndex = family;
		VK.vkCreateCommandPool(device, &poolInfo, nullptr, &Pool);
		VkCommandBufferAllocateInfo allocateInfo{ VK_STRUCTURE_TYPE_COMMAND_BUFFER_ALLOCATE_INFO };
		allocateInfo.commandPool = Pool;
		allocateInfo.commandBufferCount = Slots;
		VK.vkAllocateCommandBuffers(device, &allocateInfo, Buffers);
		VkFenceCreateInfo fenceInfo{ VK_STRUCTURE_TYPE_FENCE_CREATE_INFO };
		fenceInfo.flags = VK_FENCE_CREATE_SIGNALED_BIT;
		for (VkFence& fence : Fences)
			VK.vkCreateFence(device, &fenceInfo, nullptr, &fence);
	}
	~BareFrames()
	{
		VK.vkWaitForFences(Device, Slots, Fences, VK_TRUE, UINT64_MAX);
		for (VkFence fence : Fences)
			VK.vkDestroyFence(Device, fence, nullptr);
		VK.vkDestroyCommandPool(Device, Pool, nullptr);
	}

	VkCommandBuffer Record(uint32_t slot, VkImage image, VkImageLayout finalLayout)
	{
		VK.vkWaitForFences(Device, 1, &Fences[slot], VK_TRUE, UINT64_MAX);
		VK.vkResetFences(Device, 1, &Fences[slot]);
		VkCommandBuffer buffer = Buffers[slot];
		VK.vkResetCommandBuffer(buffer, 0);
		VkCommandBufferBeginInfo beginInfo{ VK_STRUCTURE_TYPE_COMMAND_BUFFER_BEGIN_INFO };
		beginInfo.flags = VK_COMMAND_BUFFER_USAGE_ONE_TIME_SUBMIT_BIT;
		VK.vkBeginCommandBuffer(buffer, &beginInfo);
		VkImageMemoryBarrier barrier{ VK_STRUCTURE_TYPE_IMAGE_MEMORY_BARRIER };
		barrier.srcAccessMask = VK_ACCESS_MEMORY_READ_BIT | VK_ACCESS_MEMORY_WRITE_BIT;
		barrier.dstAccessMask = VK_ACCESS_MEMORY_READ_BIT | VK_ACCESS_MEMORY_WRITE_BIT;
		barrier.oldLayout = VK_IMAGE_LAYOUT_UNDEFINED;
		barrier.newLayout = VK_IMAGE_LAYOUT_TRANSFER_DST_OPTIMAL;
		barrier.srcQueueFamilyIndex = barrier.dstQueueFamilyIndex = VK_QUEUE_FAMILY_IGNORED;
		barrier.image = image;
		barrier.subresourceRange = { VK_IMAGE_ASPECT_COLOR_BIT, 0, 1, 0, 1 };
		VK.vkCmdPipelineBarrier(buffer, VK_PIPELINE_STAGE_ALL_COMMANDS_BIT, VK_PIPELINE_STAGE_ALL_COMMANDS_BIT, 0, 0, nullptr, 0, nullptr, 1, &barrier);
		VK.vkCmdClearColorImage(buffer, image, VK_IMAGE_LAYOUT_TRANSFER_DST_OPTIMAL, &ClearColor, 1, &barrier.subresourceRange);
		barrier.oldLayout = VK_IMAGE_LAYOUT_TRANSFER_DST_OPTIMAL;
		barrier.newLayout = finalLayout;
		VK.vkCmdPipelineBarrier(buffer, VK_PIPELINE_STAGE_ALL_COMMANDS_BIT, VK_PIPELINE_STAGE_ALL_COMMANDS_BIT, 0, 0, nullptr, 0, nullptr, 1, &barrier);
		VK.vkEndCommandBuffer(buffer);
		return buffer;
	}
};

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
		double bare = 0.0;
		{
			const VkDevice vkDevice = manager.m_Device;
			uint32_t modeCount = 0;
			VK.vkGetPhysicalDeviceSurfacePresentModesKHR(manager.m_PhysicalDevice, surface, &modeCount, nullptr);
			std::vector<VkPresentModeKHR> modes(modeCount);
			VK.vkGetPhysicalDeviceSurfacePresentModesKHR(manager.m_PhysicalDevice, surface, &modeCount, modes.data());
			const auto mode = VkPresentModeKHR(Vorna::SwapChainPolicy::ChoosePresentMode(false, true, std::vector<uint32_t>(modes.begin(), modes.end())));
			VkSurfaceCapabilitiesKHR capabilities{};
			VK.vkGetPhysicalDeviceSurfaceCapabilitiesKHR(manager.m_PhysicalDevice, surface, &capabilities);
			VkSwapchainCreateInfoKHR createInfo{ VK_STRUCTURE_TYPE_SWAPCHAIN_CREATE_INFO_KHR };
			createInfo.surface = surface;
			createInfo.minImageCount = Vorna::SwapChainPolicy::ChooseImageCount(mode, capabilities.minImageCount, capabilities.maxImageCount);
			createInfo.imageFormat = VK_FORMAT_B8G8R8A8_UNORM;
			createInfo.imageColorSpace = VK_COLOR_SPACE_SRGB_NONLINEAR_KHR;
			createInfo.imageExtent = capabilities.currentExtent;
			createInfo.imageArrayLayers = 1;
			createInfo.imageUsage = VK_IMAGE_USAGE_COLOR_ATTACHMENT_BIT | VK_IMAGE_USAGE_TRANSFER_DST_BIT;
			createInfo.preTransform = VK_SURFACE_TRANSFORM_IDENTITY_BIT_KHR;
			createInfo.compositeAlpha = VK_COMPOSITE_ALPHA_OPAQUE_BIT_KHR;
			createInfo.presentMode = mode;
			createInfo.clipped = VK_TRUE;
			VkSwapchainKHR swapChain = VK_NULL_HANDLE;
			VK.vkCreateSwapchainKHR(vkDevice, &createInfo, nullptr, &swapChain);
			uint32_t imageCount = 0;
			VK.vkGetSwapchainImagesKHR(vkDevice, swapChain, &imageCount, nullptr);
			std::vector<VkImage> images(imageCount);
			VK.vkGetSwapchainImagesKHR(vkDevice, swapChain, &imageCount, images.data());
			VkSemaphore acquired[Slots] = {};
			std::vector<VkSemaphore> rendered(imageCount);
			const VkSemaphoreCreateInfo semaphoreInfo{ VK_STRUCTURE_TYPE_SEMAPHORE_CREATE_INFO };
			for (VkSemaphore& semaphore : acquired)
				VK.vkCreateSemaphore(vkDevice, &semaphoreInfo, nullptr, &semaphore);
			for (VkSemaphore& semaphore : rendered)
				VK.vkCreateSemaphore(vkDevice, &semaphoreInfo, nullptr, &semaphore);
			{
				BareFrames frames(vkDevice, uint32_t(manager.m_GraphicsQueueFamily));
				const auto start = std::chrono::steady_clock::now();
				for (int frame = 0; frame < Frames; ++frame)
				{
					glfwPollEvents();
					const uint32_t slot = uint32_t(frame) % Slots;
					VK.vkWaitForFences(vkDevice, 1, &frames.Fences[slot], VK_TRUE, UINT64_MAX);
					uint32_t index = 0;
					VK.vkAcquireNextImageKHR(vkDevice, swapChain, UINT64_MAX, acquired[slot], VK_NULL_HANDLE, &index);
					VkCommandBuffer buffer = frames.Record(slot, images[index], VK_IMAGE_LAYOUT_PRESENT_SRC_KHR);
					const VkPipelineStageFlags stage = VK_PIPELINE_STAGE_ALL_COMMANDS_BIT;
					VkSubmitInfo submit{ VK_STRUCTURE_TYPE_SUBMIT_INFO };
					submit.waitSemaphoreCount = 1;
					submit.pWaitSemaphores = &acquired[slot];
					submit.pWaitDstStageMask = &stage;
					submit.commandBufferCount = 1;
					submit.pCommandBuffers = &buffer;
					submit.signalSemaphoreCount = 1;
					submit.pSignalSemaphores = &rendered[index];
					VK.vkQueueSubmit(manager.m_GraphicsQueue, 1, &submit, frames.Fences[slot]);
					VkPresentInfoKHR present{ VK_STRUCTURE_TYPE_PRESENT_INFO_KHR };
					present.waitSemaphoreCount = 1;
					present.pWaitSemaphores = &rendered[index];
					present.swapchainCount = 1;
					present.pSwapchains = &swapChain;
					present.pImageIndices = &index;
					VK.vkQueuePresentKHR(manager.m_PresentQueue, &present);
				}
				bare = MillisecondsPerFrame(start, Frames);
			}
			VK.vkDeviceWaitIdle(vkDevice);
			for (VkSemaphore semaphore : acquired)
				VK.vkDestroySemaphore(vkDevice, semaphore, nullptr);
			for (VkSemaphore semaphore : rendered)
				VK.vkDestroySemaphore(vkDevice, semaphore, nullptr);
			VK.vkDestroySwapchainKHR(vkDevice, swapChain, nullptr);
		}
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

	// Bare: three images of our own, cleared and submitted with a fence per slot.
	const auto vkDevice = reinterpret_cast<VkDevice>(device->getNativeObject(Vorna::RHI::ObjectType::VK_Device));
	const auto queue = reinterpret_cast<VkQueue>(device->getNativeObject(Vorna::RHI::ObjectType::VK_Queue));
	std::vector<Vorna::RHI::TextureHandle> images;
	for (uint32_t index = 0; index < Slots; ++index)
	{
		Vorna::RHI::TextureDesc desc;
		desc.width = Width;
		desc.height = Height;
		desc.format = Vorna::RHI::Format::RGBA8_UNORM;
		desc.isRenderTarget = true;
		images.push_back(device->createTexture(desc));
	}
	double bare = 0.0;
	{
		BareFrames frames(vkDevice, 0);
		start = std::chrono::steady_clock::now();
		for (int frame = 0; frame < Frames; ++frame)
		{
			const uint32_t slot = uint32_t(frame) % Slots;
			const auto image = reinterpret_cast<VkImage>(images[slot]->getNativeObject(Vorna::RHI::ObjectType::VK_Image));
			VkCommandBuffer buffer = frames.Record(slot, image, VK_IMAGE_LAYOUT_COLOR_ATTACHMENT_OPTIMAL);
			VkSubmitInfo submit{ VK_STRUCTURE_TYPE_SUBMIT_INFO };
			submit.commandBufferCount = 1;
			submit.pCommandBuffers = &buffer;
			std::scoped_lock lock(Vorna::Renderer::GetGraphicsQueueLock());
			VK.vkQueueSubmit(queue, 1, &submit, frames.Fences[slot]);
		}
		bare = MillisecondsPerFrame(start, Frames);
	}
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
