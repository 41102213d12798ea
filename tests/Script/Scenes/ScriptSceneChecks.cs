using Tessel.Managed;

namespace Vorna.Tests
{
	// How a test script reports: lines on the application log, which the C++ fixture collects.
	// A failed check is an error line starting "FAILED: ", so ScriptSceneTest::ScriptFailures sees it.
	public static class Check
	{
		const int InfoLevel = 2;
		const int ErrorLevel = 16;

		public static void Report(string text)
		{
			InternalCalls.Log_LogMessage(InfoLevel, NativeString.New(text));
		}

		public static void Fail(string what)
		{
			InternalCalls.Log_LogMessage(ErrorLevel, NativeString.New("FAILED: " + what));
		}

		public static void That(bool condition, string what)
		{
			if (!condition)
				Fail(what);
		}

		public static void Equal<T>(T expected, T actual, string what)
		{
			if (!object.Equals(expected, actual))
				Fail(what + ": expected " + expected + ", got " + actual);
		}

		public static void Near(float expected, float actual, float tolerance, string what)
		{
			if (System.Math.Abs(expected - actual) > tolerance)
				Fail(what + ": expected " + expected + " within " + tolerance + ", got " + actual);
		}
	}
}
