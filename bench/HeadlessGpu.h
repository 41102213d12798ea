#pragma once

#include "Vorna/Core/Application.h"
#include "Vorna/Core/Core.h"
#include "Vorna/Platform/Vulkan/DeviceManager.h"
#include "Vorna/Platform/Vulkan/VulkanValidationGate.h"
#include "Vorna/Renderer/Renderer.h"
#include "Vorna/Renderer/RendererAPI.h"

#include <cstdio>
#include <filesystem>
#include <functional>
#include <mutex>
#include <string>

namespace Vorna::Bench {

// Waits for everything submitted to the device so far and frees what it retired.
inline void FinishDeviceWork(RHI::IDevice* device)
{
	RHI::EventQueryHandle done = device->createEventQuery();
	{
		std::scoped_lock lock(Renderer::GetGraphicsQueueLock());
		device->executeCommandLists(nullptr, 0);
		device->setEventQuery(done, RHI::CommandQueue::Graphics);
	}
	device->waitEventQuery(done);
	std::scoped_lock lock(Renderer::GetGraphicsQueueLock());
	device->runGarbageCollection();
}

// Runs `measure` on a hidden application's Vulkan device with render commands executed at once.
// Returns the process's exit status: 0 when there is no device (the figures are skipped), 1 when
// validation reported errors, so a benchmark never prints figures of a wrong frame as a success.
// `fullRendererDefaults` starts the engine as the editor does (the fonts' switch, which makes the
// renderer's lighting tables), with the engine root around the shader pack as working folder.
inline int RunOnHeadlessDevice(const std::function<void(RHI::IDevice*)>& measure, const std::string& shaderPackPath = {}, bool fullRendererDefaults = false)
{
	InitializeCore();
	if (fullRendererDefaults && !shaderPackPath.empty())
		std::filesystem::current_path(std::filesystem::path(shaderPackPath).parent_path().parent_path());
	{
		ApplicationSpecification specification;
		specification.WindowWidth = 64;
		specification.WindowHeight = 64;
		specification.CoreThreadingPolicy = ThreadingPolicy::SingleThreaded;
		specification.EnableImGui = false;
		specification.InitPhysics = false;
		specification.InitScriptEngine = false;
		specification.InitAudioEngine = false;
		specification.InitFonts = fullRendererDefaults;
		specification.StartHidden = true;
		if (!shaderPackPath.empty())
			specification.RenderConfig.ShaderPackPath = shaderPackPath;
		RendererAPI::SetAPI(RendererAPIType::Vulkan);
		Application application(specification);
		DeviceManager* deviceManager = Application::GetGraphicsDeviceManager();
		if (!deviceManager)
		{
			std::printf("skipped: no graphics device\n");
			return 0;
		}
		Renderer::BeginImmediateSubmission();
		measure(deviceManager->GetDevice());
		Renderer::EndImmediateSubmission();
	}
	ShutdownCore();
	if (VulkanValidationGate::GetErrorCount() > 0)
	{
		std::fprintf(stderr, "Vulkan validation reported %llu error(s)\n", static_cast<unsigned long long>(VulkanValidationGate::GetErrorCount()));
		return 1;
	}
	return 0;
}

} // namespace Vorna::Bench
