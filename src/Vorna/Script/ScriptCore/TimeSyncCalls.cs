namespace Vorna
{
	// The running scene's sync points: the steps of its fixed-rate runner at which its systems are
	// in step, where scripts start episodes.
	public static class TimeSync
	{
		public static bool IsAtSyncPoint { get { return InternalCalls.TimeSync_IsAtSyncPoint(); } }
		// Sync ticks since play started.
		public static long CurrentSyncIndex { get { return InternalCalls.TimeSync_CurrentSyncIndex(); } }
		// The runner's frequency in hertz; 0 when the scene follows none.
		public static double SyncHz { get { return InternalCalls.TimeSync_GetSyncHz(); } }
	}
}
