#pragma once

#include "Vorna/Renderer/RenderCommandQueue.h"

#include <cstdint>
#include <mutex>
#include <string>
#include <utility>

namespace Vorna {

struct RendererConfig
{
	uint32_t FramesInFlight = 3;
	bool ComputeEnvironmentMaps = true;
	uint32_t EnvironmentMapResolution = 1024; // pixels per cube face
	uint32_t IrradianceMapComputeSamples = 512;
	std::string ShaderPackPath;
};

// The renderer front end as far as the frame loop needs it: configuration, the two command queues
// (one recorded while the other is executed), immediate submission and the graphics-queue lock.
// Devices, resources and passes come with the graphics device layer.
class Renderer
{
public:
	// Stores the configuration. Main thread, before Init.
	static void SetConfig(const RendererConfig& config);
	static const RendererConfig& GetConfig();

	// Starts recording into the first command queue. Device resources (per-frame data, shader
	// library, default textures) come with the graphics device layer. Main thread.
	static void Init();
	// Drops commands that never ran. Main thread, after the render thread has stopped.
	static void Shutdown();
	// Start and end of a frame's recording. Main thread.
	static void BeginFrame();
	static void EndFrame();

	// The application's frame index, 0 to FramesInFlight - 1. Any thread.
	static uint32_t GetCurrentFrameIndex();
	// The one lock that guards use of the graphics queue. Any thread.
	static std::mutex& GetGraphicsQueueLock();

	// Records the function for the render thread, or runs it at once when the calling thread is in
	// immediate-submission mode. Any thread.
	template<typename Function>
	static void Submit(Function&& function)
	{
		if (s_ImmediateSubmissionMode)
			function();
		else
			GetRenderCommandQueue().Submit(std::forward<Function>(function));
	}

	// The queue being recorded. Any thread.
	static RenderCommandQueue& GetRenderCommandQueue();
	// Hands the recorded queue over for execution and starts recording into the other one. Main
	// thread, while the render thread is idle.
	static void SwapQueues();
	// Executes the queue handed over by the latest SwapQueues. Render thread.
	static void RT_ExecuteHandedOverQueue();

	// While on, work submitted from the calling thread runs at once. Per thread.
	static void BeginImmediateSubmission() { s_ImmediateSubmissionMode = true; }
	static void EndImmediateSubmission() { s_ImmediateSubmissionMode = false; }

	static inline thread_local bool s_ImmediateSubmissionMode = false;
};

} // namespace Vorna
