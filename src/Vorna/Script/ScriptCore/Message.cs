using Tessel.Managed;

namespace Vorna
{
	// Short on-screen messages over the scene view, shown for `seconds`. An error removes the shown
	// successes and a success the shown errors; the same kind and text again restarts its timer.
	// The engine frees the text it is handed, so it is not freed here.
	public static class Message
	{
		public const float DefaultSeconds = 3.0f;

		public static void Info(string text, float seconds = DefaultSeconds) { InternalCalls.Message_Info(NativeString.New(text ?? string.Empty), seconds); }
		public static void Warning(string text, float seconds = DefaultSeconds) { InternalCalls.Message_Warning(NativeString.New(text ?? string.Empty), seconds); }
		public static void Error(string text, float seconds = DefaultSeconds) { InternalCalls.Message_Error(NativeString.New(text ?? string.Empty), seconds); }
		public static void Success(string text, float seconds = DefaultSeconds) { InternalCalls.Message_Success(NativeString.New(text ?? string.Empty), seconds); }
	}
}
