using Tessel.Managed;

namespace Vorna
{
	// Dataset recording of the running scene: tasks, the session and its episodes. A call the
	// recorder's state does not allow is logged by it and changes nothing.
	public static class Observer
	{
		public static void SetCurrentTaskIndex(int taskIndex) { InternalCalls.Observer_SetCurrentTaskIndex(taskIndex); }

		// Adds the task, or renames the one with that index.
		public static void RegisterTask(int taskIndex, string description)
		{
			NativeString text = NativeString.New(description ?? "");
			InternalCalls.Observer_RegisterTask(taskIndex, text);
			text.Free();
		}

		public static void StartRecording() { InternalCalls.Observer_StartRecording(); }
		public static void StopRecording() { InternalCalls.Observer_StopRecording(); }
		public static void BeginEpisode() { InternalCalls.Observer_BeginEpisode(); }
		public static void EndCurrentEpisode(bool success) { InternalCalls.Observer_EndCurrentEpisode(success ? 1u : 0u); }
		public static void EndCurrentEpisodeBeginNext(bool success) { InternalCalls.Observer_EndCurrentEpisodeBeginNext(success ? 1u : 0u); }
	}

	// Lock-step with an outside client: while active, each simulation step waits for one action.
	// Any thread.
	public static class ExternalActionGate
	{
		public static void SetGateActive(bool active) { InternalCalls.ExternalActionGate_SetGateActive(active ? 1u : 0u); }
		public static void SignalActionReady() { InternalCalls.ExternalActionGate_SignalActionReady(); }
	}
}
