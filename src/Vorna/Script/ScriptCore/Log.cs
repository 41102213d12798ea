using Tessel.Managed;

namespace Vorna
{
	// The levels of script log lines. Debug lines are written at the info level.
	public enum LogLevel
	{
		Trace = 1,
		Debug = 2,
		Info = 4,
		Warn = 8,
		Error = 16,
		Critical = 32
	}

	// Lines in the editor's application log ("APP"). The text is written as it stands: braces in it
	// are not format fields. The engine frees the text it is handed, so it is not freed here.
	public static class Log
	{
		public static void Write(LogLevel level, string message)
		{
			InternalCalls.Log_LogMessage((int)level, NativeString.New(message ?? string.Empty));
		}

		public static void Trace(string message) { Write(LogLevel.Trace, message); }
		public static void Debug(string message) { Write(LogLevel.Debug, message); }
		public static void Info(string message) { Write(LogLevel.Info, message); }
		public static void Warn(string message) { Write(LogLevel.Warn, message); }
		public static void Error(string message) { Write(LogLevel.Error, message); }
		public static void Critical(string message) { Write(LogLevel.Critical, message); }

		// string.Format of the arguments, then written as above.
		public static void Info(string format, params object[] arguments) { Write(LogLevel.Info, string.Format(format, arguments)); }
		public static void Warn(string format, params object[] arguments) { Write(LogLevel.Warn, string.Format(format, arguments)); }
		public static void Error(string format, params object[] arguments) { Write(LogLevel.Error, string.Format(format, arguments)); }
	}
}
