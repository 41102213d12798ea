#include "Vorna/Renderer/Renderer.h"

#include "Vorna/Core/Application.h"

#include <array>
#include <atomic>

namespace Vorna {

namespace {

RendererConfig s_Config;
std::mutex s_GraphicsQueueMutex; // guards use of the graphics queue
std::array<RenderCommandQueue, 2> s_CommandQueues;
std::atomic<uint32_t> s_SubmissionQueueIndex = 0;

} // namespace

void Renderer::SetConfig(const RendererConfig& config)
{
	s_Config = config;
}

const RendererConfig& Renderer::GetConfig()
{
	return s_Config;
}

void Renderer::Init()
{
	s_SubmissionQueueIndex = 0;
}

void Renderer::Shutdown()
{
	for (RenderCommandQueue& queue : s_CommandQueues)
		queue.Clear();
}

void Renderer::BeginFrame()
{
}

void Renderer::EndFrame()
{
}

uint32_t Renderer::GetCurrentFrameIndex()
{
	return Application::Get().GetCurrentFrameIndex();
}

std::mutex& Renderer::GetGraphicsQueueLock()
{
	return s_GraphicsQueueMutex;
}

RenderCommandQueue& Renderer::GetRenderCommandQueue()
{
	return s_CommandQueues[s_SubmissionQueueIndex.load()];
}

void Renderer::SwapQueues()
{
	s_SubmissionQueueIndex = (s_SubmissionQueueIndex.load() + 1) % 2;
}

void Renderer::RT_ExecuteHandedOverQueue()
{
	s_CommandQueues[(s_SubmissionQueueIndex.load() + 1) % 2].Execute();
}

} // namespace Vorna
