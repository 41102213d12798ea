namespace Vorna
{
	// Last frame's timings in milliseconds, as the application measured them (0 before the first
	// frame, and outside a running application).
	public static class PerformanceTimers
	{
		public static float FrameTime { get { return InternalCalls.PerformanceTimers_GetFrameTime(); } }
		// GPU time of the scene view's command buffer; 0 without a scene view renderer.
		public static float GPUTime { get { return InternalCalls.PerformanceTimers_GetGPUTime(); } }
		public static float MainThreadWorkTime { get { return InternalCalls.PerformanceTimers_GetMainThreadWorkTime(); } }
		public static float MainThreadWaitTime { get { return InternalCalls.PerformanceTimers_GetMainThreadWaitTime(); } }
		public static float RenderThreadWorkTime { get { return InternalCalls.PerformanceTimers_GetRenderThreadWorkTime(); } }
		public static float RenderThreadWaitTime { get { return InternalCalls.PerformanceTimers_GetRenderThreadWaitTime(); } }
		public static uint FramesPerSecond { get { return InternalCalls.PerformanceTimers_GetFramesPerSecond(); } }
		// Entities of the playing scene.
		public static ulong EntityCount { get { return InternalCalls.PerformanceTimers_GetEntityCount(); } }
		// Always 0.
		public static uint ScriptEntityCount { get { return InternalCalls.PerformanceTimers_GetScriptEntityCount(); } }
	}
}
