using System;
using System.Globalization;
using System.Runtime.InteropServices;
using System.Text;
using Tessel.Managed;
using Vorna;

namespace RobotCallsTests
{
	// A learning script over the three robots of two_joint_robots.xml, driven step by step by the
	// native test, which checks each step against the simulation. The model's layout is known to the
	// script as it would be to its author: robot e has free joint 3e (qpos 9e, dof 8e), hip joint
	// 3e + 1 (qpos 9e + 7, dof 8e + 6), knee joint 3e + 2 (qpos 9e + 8, dof 8e + 7) and servos 2e, 2e + 1.
	public static class Scenario
	{
		public const int Robots = 3;
		static RobotManager s_Manager;
		static MotionDataset s_Dataset;
		static PolicyNetwork s_Policy;

		static string Join(float[] values)
		{
			StringBuilder text = new StringBuilder();
			for (int i = 0; i < values.Length; i++)
				text.Append(i == 0 ? "" : " ").Append(values[i].ToString("R", CultureInfo.InvariantCulture));
			return text.ToString();
		}

		static string Text(string text) { return text; }

		// Creates and sets up the manager and tells each agent its joints; returns the manager's
		// native handle.
		public static long Create()
		{
			s_Manager = new RobotManager(Robots);
			s_Manager.Setup();
			for (int e = 0; e < Robots; e++)
			{
				RobotAgent agent = s_Manager.GetAgent(e);
				agent.InitializeBuffers(8, 4);
				agent.SetJointHandles((uint)(3 * e), new int[] { 2 * e, 2 * e + 1 }, new uint[] { (uint)(9 * e + 7), (uint)(9 * e + 8) },
				                      new uint[] { (uint)(8 * e + 6), (uint)(8 * e + 7) }, new float[] { 0.0f, 0.0f });
			}
			return s_Manager.NativeHandle.ToInt64();
		}

		// Observation row b holds b + i / 4 at column i; returns the 3 x 4 actions.
		public static string Infer(string path)
		{
			s_Policy = PolicyNetwork.Load("tiny", path, 8, 4);
			if (s_Policy == null)
				return Text("not loaded");
			float[] observations = new float[Robots * 8];
			for (int b = 0; b < Robots; b++)
				for (int i = 0; i < 8; i++)
					observations[b * 8 + i] = b + i / 4.0f;
			float[] actions = new float[Robots * 4];
			s_Policy.BatchInference(observations, actions, Robots);
			return Text(Join(actions));
		}

		// Loads the dataset for agent 0; returns the frame count, then frame 2 of body 0 (position,
		// rotation x y z w, linear and angular velocity) and frame 2's two joint positions and velocities.
		public static string ReadDataset(string path)
		{
			s_Dataset = s_Manager.GetAgent(0).LoadDataset(path);
			if (s_Dataset == null)
				return Text("not loaded");
			Vector3 p = s_Dataset.GetBodyPosition(2, 0);
			Quaternion q = s_Dataset.GetBodyRotation(2, 0);
			Vector3 l = s_Dataset.GetBodyLinearVelocity(2, 0);
			Vector3 a = s_Dataset.GetBodyAngularVelocity(2, 0);
			float[] jointPositions = new float[2], jointVelocities = new float[2];
			s_Dataset.GetJointPositions(2, jointPositions);
			s_Dataset.GetJointVelocities(2, jointVelocities);
			return Text(s_Dataset.FrameCount + " | " + Join(new float[] { p.X, p.Y, p.Z, q.X, q.Y, q.Z, q.W, l.X, l.Y, l.Z, a.X, a.Y, a.Z }) + " | " +
			            Join(jointPositions) + " | " + Join(jointVelocities));
		}

		// Agent e's reset state: base at (e, 0.5, -e) in the engine frame, a turn of 0.2 e about the
		// engine's up axis, velocities and joint values that differ per agent.
		public static void Fill(out Vector3[] positions, out Quaternion[] rotations, out Vector3[] linear, out Vector3[] angular, out float[] jointPositions,
		                        out float[] jointVelocities, out int[] counts, out int[] offsets)
		{
			positions = new Vector3[Robots];
			rotations = new Quaternion[Robots];
			linear = new Vector3[Robots];
			angular = new Vector3[Robots];
			jointPositions = new float[2 * Robots];
			jointVelocities = new float[2 * Robots];
			counts = new int[Robots];
			offsets = new int[Robots];
			for (int e = 0; e < Robots; e++)
			{
				float half = 0.1f * e;
				positions[e] = new Vector3(e, 0.5f, -e);
				rotations[e] = new Quaternion(0.0f, (float)Math.Sin(half), 0.0f, (float)Math.Cos(half));
				linear[e] = new Vector3(0.5f, 0.25f * e, -1.0f);
				angular[e] = new Vector3(0.0f, 0.3f * e, 0.0f);
				jointPositions[2 * e] = 0.1f * (e + 1);
				jointPositions[2 * e + 1] = -0.2f * (e + 1);
				jointVelocities[2 * e] = 1.0f + e;
				jointVelocities[2 * e + 1] = -1.0f;
				counts[e] = 2;
				offsets[e] = 2 * e;
			}
		}

		// Resets agents 0 and 2 of the robots in the MuJoCo scene of `entity`.
		public static void Reset(ulong entity)
		{
			Vector3[] positions, linear, angular;
			Quaternion[] rotations;
			float[] jointPositions, jointVelocities;
			int[] counts, offsets;
			Fill(out positions, out rotations, out linear, out angular, out jointPositions, out jointVelocities, out counts, out offsets);
			new RobotEnv(new Entity(entity), s_Manager).Reset(positions, rotations, linear, angular, jointPositions, jointVelocities, counts, offsets, Robots,
			                                                   new int[] { 0, 2 });
		}

		// Hip and knee of robot 0 and the knee of robot 2; the knee values lie outside the knee's range.
		public static void ApplyControls(ulong entity)
		{
			new RobotEnv(new Entity(entity), s_Manager).ApplyControls(new int[] { 0, 1, 5 }, new float[] { 0.25f, 0.9f, -2.0f });
		}

		public static void Destroy()
		{
			s_Manager.Dispose();
		}

		// One misuse; returns what the script saw.
		public static string Misuse(int row, ulong entity)
		{
			switch (row)
			{
				case 0:
				{
					// A pointer the engine never made.
					IntPtr foreign = Marshal.AllocHGlobal(64);
					try { InternalCalls.RobotEnv_ApplyControls(entity, foreign, new NativeArray(), new NativeArray()); }
					finally { Marshal.FreeHGlobal(foreign); }
					return Text("done");
				}
				case 1:
					return Text(s_Manager.GetAgent(Robots).LoadDataset("anything.parquet") == null ? "null" : "dataset");
				case 2:
				{
					Vector3 p = s_Dataset.GetBodyPosition(s_Dataset.FrameCount, 0);
					return Text(Join(new float[] { p.X, p.Y, p.Z }));
				}
				case 3:
				{
					Vector3[] positions, linear, angular;
					Quaternion[] rotations;
					float[] jointPositions, jointVelocities;
					int[] counts, offsets;
					Fill(out positions, out rotations, out linear, out angular, out jointPositions, out jointVelocities, out counts, out offsets);
					// Agent 2's two values would start at the arrays' last element.
					offsets[2] = 5;
					new RobotEnv(new Entity(entity), s_Manager).Reset(positions, rotations, linear, angular, jointPositions, jointVelocities, counts, offsets,
					                                                   Robots);
					return Text("done");
				}
				case 4:
				{
					float[] actions = new float[Robots * 4];
					for (int i = 0; i < actions.Length; i++)
						actions[i] = 7.0f;
					s_Policy.BatchInference(new float[Robots * 8], actions, Robots + 1);
					return Text(Join(actions));
				}
			}
			return Text("no such row");
		}
	}
}
