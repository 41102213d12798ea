using Vorna;

namespace Bench
{
	// Managed halves of the robot-call benchmark: loops over the wrappers a learning script uses.
	public static class RobotCalls
	{
		static RobotManager s_Manager;
		static RobotEnv s_Env;
		static PolicyNetwork s_Policy;
		static float[] s_Observations, s_Actions, s_Controls;
		static int[] s_Actuators;

		// Sets the manager up for the robots of `entity`; returns its native handle.
		public static long Begin(ulong entity, string policyPath, int agents, int observationSize, int actionSize, int actuators)
		{
			s_Manager = new RobotManager(agents);
			s_Manager.Setup();
			s_Env = new RobotEnv(new Entity(entity), s_Manager);
			s_Policy = PolicyNetwork.Load("bench", policyPath, observationSize, actionSize);
			s_Observations = new float[agents * observationSize];
			for (int i = 0; i < s_Observations.Length; i++)
				s_Observations[i] = (i % 7) * 0.1f;
			s_Actions = new float[agents * actionSize];
			s_Actuators = new int[actuators];
			s_Controls = new float[actuators];
			for (int i = 0; i < actuators; i++)
			{
				s_Actuators[i] = i;
				s_Controls[i] = (i % 5) * 0.05f;
			}
			return s_Manager.NativeHandle.ToInt64();
		}

		public static void InferLoop(int agents, int times)
		{
			for (int i = 0; i < times; i++)
				s_Policy.BatchInference(s_Observations, s_Actions, agents);
		}

		public static void ApplyControlsLoop(int times)
		{
			for (int i = 0; i < times; i++)
				s_Env.ApplyControls(s_Actuators, s_Controls);
		}

		public static void End() { s_Manager.Dispose(); }
	}
}
