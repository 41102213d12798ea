using Tessel.Managed;
using Vorna;

namespace Bench
{
	// Loops of the transform and robot controller calls as scripts make them, straight on
	// InternalCalls so the figure is the call and not the wrapper's allocations.
	public static class TransformRobotCalls
	{
		public static int SetTranslationLoop(ulong entityID, int times)
		{
			Vector3 value = new Vector3(1.0f, 2.0f, 3.0f);
			for (int i = 0; i < times; ++i)
			{
				value.X = i;
				InternalCalls.TransformComponent_SetTranslation(entityID, ref value);
			}
			return times;
		}

		public static float GetWorldSpaceTransformLoop(ulong entityID, int times)
		{
			float sum = 0.0f;
			for (int i = 0; i < times; ++i)
			{
				Transform transform;
				InternalCalls.TransformComponent_GetWorldSpaceTransform(entityID, out transform);
				sum += transform.Translation.X;
			}
			return sum;
		}

		public static int SetInputFloatLoop(ulong entityID, uint inputID, int times)
		{
			for (int i = 0; i < times; ++i)
				InternalCalls.RobotControllerComponent_SetInputFloat(entityID, inputID, i);
			return times;
		}

		public static int SummaryLoop(ulong entityID, int times)
		{
			int length = 0;
			for (int i = 0; i < times; ++i)
			{
				NativeString summary = InternalCalls.RobotControllerComponent_GetPolicySlotsSummaryJSON(entityID);
				length += summary.Text == System.IntPtr.Zero ? 0 : 1;
				summary.Free();
			}
			return length;
		}
	}
}
