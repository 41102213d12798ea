using System;
using System.Runtime.InteropServices;

namespace Tessel.Managed
{
	// The native host's two report entries; managed log output and exception texts go through them.
	public static class ManagedHost
	{
		[UnmanagedFunctionPointer(CallingConvention.Cdecl)]
		delegate void MessageEntry(NativeString message, int level);
		[UnmanagedFunctionPointer(CallingConvention.Cdecl)]
		delegate void ExceptionEntry(NativeString message);

		static MessageEntry s_Message;
		static ExceptionEntry s_Exception;

		public static void Initialize(IntPtr messageEntry, IntPtr exceptionEntry)
		{
			s_Message = (MessageEntry)Marshal.GetDelegateForFunctionPointer(messageEntry, typeof(MessageEntry));
			s_Exception = (ExceptionEntry)Marshal.GetDelegateForFunctionPointer(exceptionEntry, typeof(ExceptionEntry));
			LogMessage("Tessel.Managed initialized", 2);
		}

		// Levels: Trace 1, Info 2, Warning 4, Error 8.
		public static void LogMessage(string message, int level)
		{
			if (s_Message == null)
				return;
			NativeString text = NativeString.New(message);
			try { s_Message(text, level); }
			finally { text.Free(); }
		}

		public static void ReportException(Exception exception)
		{
			if (s_Exception == null)
				return;
			NativeString text = NativeString.New(exception.ToString());
			try { s_Exception(text); }
			finally { text.Free(); }
		}
	}
}
