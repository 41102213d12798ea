#include "Vorna/Script/ScriptGlue/PerformanceTimersCalls.h"

#include "Vorna/Core/Application.h"
#include "Vorna/Renderer/SceneRenderer.h"
#include "Vorna/Scene/Scene.h"
#include "Vorna/Script/ScriptEngine.h"
#include "Vorna/Script/ScriptGlue/InternalCallsHelpers.h"

namespace Vorna::InternalCalls {

namespace {

PerformanceTimings Timings()
{
	const Application* application = Application::TryGet();
	return application ? application->GetPerformanceTimings() : PerformanceTimings();
}

float FrameSeconds()
{
	const Application* application = Application::TryGet();
	return application ? application->GetFrametime() : 0.0f;
}

} // namespace

float PerformanceTimers_GetFrameTime()
{
	return FrameSeconds() * 1000.0f;
}

float PerformanceTimers_GetGPUTime()
{
	const Ref<SceneRenderer>& renderer = ScriptEngine::GetInstance().GetSceneRenderer();
	if (!renderer)
	{
		InternalCallsHelpers::ReportCallError("PerformanceTimers_GetGPUTime", 0, "no scene renderer is set");
		return 0.0f;
	}
	return renderer->GetStatistics().TotalGPUTime;
}

float PerformanceTimers_GetMainThreadWorkTime()
{
	return Timings().MainThreadWorkTime;
}

float PerformanceTimers_GetMainThreadWaitTime()
{
	return Timings().MainThreadWaitTime;
}

float PerformanceTimers_GetRenderThreadWorkTime()
{
	return Timings().RenderThreadWorkTime;
}

float PerformanceTimers_GetRenderThreadWaitTime()
{
	return Timings().RenderThreadWaitTime;
}

uint32_t PerformanceTimers_GetFramesPerSecond()
{
	// Before the first frame has been timed there is no rate.
	const float seconds = FrameSeconds();
	return seconds > 0.0f ? uint32_t(1.0f / seconds) : 0u;
}

uint64_t PerformanceTimers_GetEntityCount()
{
	const Ref<Scene>& scene = ScriptEngine::GetInstance().GetCurrentScene();
	if (!scene)
	{
		InternalCallsHelpers::ReportCallError("PerformanceTimers_GetEntityCount", 0, "no current scene");
		return 0;
	}
	return scene->GetEntityMap().size();
}

uint32_t PerformanceTimers_GetScriptEntityCount()
{
	return 0;
}

} // namespace Vorna::InternalCalls
