using System.Runtime.CompilerServices;

namespace Bench
{
	// Loops of empty internal calls, so the timing covers managed-to-native-and-back only.
	public static class Calls
	{
		[MethodImpl(MethodImplOptions.InternalCall)]
		static extern void Empty();
		[MethodImpl(MethodImplOptions.InternalCall)]
		static extern void EmptyRaw();

		public static void CallEmpty(int times) { for (int i = 0; i < times; ++i) Empty(); }
		public static void CallEmptyRaw(int times) { for (int i = 0; i < times; ++i) EmptyRaw(); }
		public static void Loop(int times) { for (int i = 0; i < times; ++i) { } }
	}

	// A script's smallest useful update, as the scene dispatches it to every scripted entity.
	public class Spinner
	{
		public float Angle;

		void OnUpdate(float step)
		{
			Angle += step;
		}
	}
}
