using Vorna;

namespace Bench
{
	// Loops of two MuJoCo scene calls through the core assembly's wrapper, arrays allocated once.
	public static class MujocoSceneCalls
	{
		public static float PositionLoop(ulong entityID, uint body, int times)
		{
			MujocoScene scene = new MujocoScene(entityID);
			float sum = 0;
			for (int i = 0; i < times; ++i)
				sum += scene.GetPosition(body, true).Y;
			return sum;
		}

		// The qpos indices arrive as the first `count` of 0, 1, 2, ... offset by `first`.
		public static float JointPositionsLoop(ulong entityID, uint first, int count, int times)
		{
			MujocoScene scene = new MujocoScene(entityID);
			uint[] indices = new uint[count];
			for (int i = 0; i < count; ++i)
				indices[i] = first + (uint)i;
			float[] values = new float[count];
			float sum = 0;
			for (int i = 0; i < times; ++i)
			{
				scene.GetJointPositions(indices, values);
				sum += values[count - 1];
			}
			return sum;
		}
	}
}
