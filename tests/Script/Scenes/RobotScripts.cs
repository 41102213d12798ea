using System;
using System.Globalization;
using System.Runtime.InteropServices;
using System.Text;
using Tessel.Managed;
using Vorna;
using Vorna.Tests;

namespace Tests
{
	// What both robot scripts know of the three robots of two_joint_robots.xml, as their author
	// would: robot e has free joint 3e, hip and knee at qpos 9e + 7 and 9e + 8, dofs 8e + 6 and
	// 8e + 7, servos 2e and 2e + 1.
	static class RobotLayout
	{
		public const int Robots = 3;

		public static RobotManager SetUp()
		{
			RobotManager manager = new RobotManager(Robots);
			manager.Setup();
			for (int e = 0; e < Robots; e++)
			{
				RobotAgent agent = manager.GetAgent(e);
				agent.InitializeBuffers(8, 4);
				agent.SetJointHandles((uint)(3 * e), new int[] { 2 * e, 2 * e + 1 }, new uint[] { (uint)(9 * e + 7), (uint)(9 * e + 8) },
				                      new uint[] { (uint)(8 * e + 6), (uint)(8 * e + 7) }, new float[] { 0.0f, 0.0f });
			}
			return manager;
		}

		public static string Join(params float[] values)
		{
			StringBuilder text = new StringBuilder();
			for (int i = 0; i < values.Length; i++)
				text.Append(i == 0 ? "" : " ").Append(values[i].ToString("R", CultureInfo.InvariantCulture));
			return text.ToString();
		}

		// Agent e's reset state: base at (e, 0.5, -e) in the engine frame turned 0.2 e about the up
		// axis, velocities and joint values that differ per agent.
		public static void Reset(RobotEnv env, int[] offsets, int[] agents)
		{
			Vector3[] positions = new Vector3[Robots], linear = new Vector3[Robots], angular = new Vector3[Robots];
			Quaternion[] rotations = new Quaternion[Robots];
			float[] jointPositions = new float[2 * Robots], jointVelocities = new float[2 * Robots];
			int[] counts = new int[Robots];
			for (int e = 0; e < Robots; e++)
			{
				positions[e] = new Vector3(e, 0.5f, -e);
				rotations[e] = new Quaternion(0.0f, (float)Math.Sin(0.1 * e), 0.0f, (float)Math.Cos(0.1 * e));
				linear[e] = new Vector3(0.5f, 0.25f * e, -1.0f);
				angular[e] = new Vector3(0.0f, 0.3f * e, 0.0f);
				jointPositions[2 * e] = 0.1f * (e + 1);
				jointPositions[2 * e + 1] = -0.2f * (e + 1);
				jointVelocities[2 * e] = 1.0f + e;
				jointVelocities[2 * e + 1] = -1.0f;
				counts[e] = 2;
			}
			env.Reset(positions, rotations, linear, angular, jointPositions, jointVelocities, counts, offsets, Robots, agents);
		}
	}

	// A learning script's round: a manager of the three robots, the tiny policy on a batch of three
	// observations, frame 2 of the dataset, a reset of agents 0 and 2, controls, and the end.
	public class RobotLearner : Entity
	{
		public Entity Robots;
		public string PolicyPath;
		public string DatasetPath;

		void OnCreate()
		{
			RobotManager manager = RobotLayout.SetUp();
			Check.Equal(8, manager.GetAgent(2).GetObservationBuffer().Length, "observation buffer");

			PolicyNetwork policy = PolicyNetwork.Load("tiny", PolicyPath, 8, 4);
			Check.That(policy != null, "the policy loads");
			float[] observations = new float[RobotLayout.Robots * 8];
			for (int b = 0; b < RobotLayout.Robots; b++)
				for (int i = 0; i < 8; i++)
					observations[b * 8 + i] = b + i / 4.0f;
			float[] actions = new float[RobotLayout.Robots * 4];
			policy.BatchInference(observations, actions, RobotLayout.Robots);
			Check.Report("actions: " + RobotLayout.Join(actions));

			MotionDataset dataset = manager.GetAgent(0).LoadDataset(DatasetPath);
			Check.That(dataset != null, "the dataset loads");
			Vector3 p = dataset.GetBodyPosition(2, 0);
			Quaternion q = dataset.GetBodyRotation(2, 0);
			Vector3 l = dataset.GetBodyLinearVelocity(2, 0);
			Vector3 a = dataset.GetBodyAngularVelocity(2, 0);
			float[] jointPositions = new float[2], jointVelocities = new float[2];
			dataset.GetJointPositions(2, jointPositions);
			dataset.GetJointVelocities(2, jointVelocities);
			Check.Report("frames: " + dataset.FrameCount);
			Check.Report("frame 2 body 0: " + RobotLayout.Join(p.X, p.Y, p.Z, q.X, q.Y, q.Z, q.W, l.X, l.Y, l.Z, a.X, a.Y, a.Z) + " " +
			             RobotLayout.Join(jointPositions) + " " + RobotLayout.Join(jointVelocities));

			RobotEnv env = new RobotEnv(Robots, manager);
			RobotLayout.Reset(env, new int[] { 0, 2, 4 }, new int[] { 0, 2 });
			env.ApplyControls(new int[] { 0, 1, 5 }, new float[] { 0.25f, 0.9f, -2.0f });
			manager.Dispose();
			Check.Report("learner done");
		}
	}

	// The misuses a script can make, in order; each is refused with its error and the script gets
	// the default.
	public class RobotMisuser : Entity
	{
		public Entity Robots;
		public string PolicyPath;
		public string DatasetPath;

		void OnCreate()
		{
			RobotManager manager = RobotLayout.SetUp();
			PolicyNetwork policy = PolicyNetwork.Load("tiny", PolicyPath, 8, 4);
			MotionDataset dataset = manager.GetAgent(0).LoadDataset(DatasetPath);
			RobotEnv env = new RobotEnv(Robots, manager);

			// A pointer the engine never made.
			IntPtr foreign = Marshal.AllocHGlobal(64);
			InternalCalls.RobotEnv_ApplyControls(Robots.ID, foreign, new NativeArray(), new NativeArray());
			Marshal.FreeHGlobal(foreign);

			Check.That(manager.GetAgent(RobotLayout.Robots).LoadDataset(DatasetPath) == null, "agent 3 has no dataset");

			Vector3 past = dataset.GetBodyPosition(dataset.FrameCount, 0);
			Check.Equal("0 0 0", RobotLayout.Join(past.X, past.Y, past.Z), "the frame past the end");

			// Agent 2's two values would start at the joint arrays' last element.
			RobotLayout.Reset(env, new int[] { 0, 2, 5 }, null);

			float[] actions = new float[RobotLayout.Robots * 4];
			for (int i = 0; i < actions.Length; i++)
				actions[i] = 7.0f;
			policy.BatchInference(new float[RobotLayout.Robots * 8], actions, RobotLayout.Robots + 1);
			Check.Equal("7 7 7 7 7 7 7 7 7 7 7 7", RobotLayout.Join(actions), "actions of a refused batch");

			manager.Dispose();
			Check.Report("misuser done");
		}
	}
}
