using Vorna;

namespace CallTests
{
	// A robot steered from C# through the core assembly's RobotController wrapper. Input ids are the
	// hashes of the input names, handed in by the native test.
	public static class RobotScripts
	{
		static RobotController Controller(ulong id) { return new Entity(id).GetComponent<RobotControllerComponent>().Controller; }

		// Sets and reads one input of each kind, then uses two of them as the wrong kind; returns a
		// bit for each check that failed (0: all held).
		public static int GraphInputs(ulong id, uint walk, uint steps, uint speed, uint target)
		{
			RobotController controller = Controller(id);
			controller.SetInputBool(walk, true);
			controller.SetInputInt(steps, 7);
			controller.SetInputFloat(speed, 2.5f);
			controller.SetInputVector3(target, new Vector3(1.0f, 2.0f, 3.0f));
			int failed = 0;
			if (!controller.GetInputBool(walk))
				failed |= 1;
			if (controller.GetInputInt(steps) != 7)
				failed |= 2;
			if (controller.GetInputFloat(speed) != 2.5f)
				failed |= 4;
			Vector3 read = controller.GetInputVector3(target);
			if (read.X != 1.0f || read.Y != 2.0f || read.Z != 3.0f)
				failed |= 8;
			if (controller.GetInputFloat(walk) != 0.0f)
				failed |= 16;
			controller.SetInputInt(speed, 9); // the wrong kind: nothing is written
			if (controller.GetInputFloat(speed) != 2.5f)
				failed |= 32;
			if (!controller.MotionGraphActive)
				failed |= 64;
			return failed;
		}

		public static void DrivenJoints(ulong id, uint slot) { Controller(id).SetPolicyDrivenJoints(slot, "a\n\nb\n"); }

		// Hip and knee: Kp, Kd, effort, action scale 0 and default position 0.3 each.
		public static void TenGains(ulong id, uint slot)
		{
			Controller(id).SetPolicyGains(slot, new[] { "hip", "knee" }, new float[] { 30, 1, 0, 0, 0.3f, 30, 1, 0, 0, 0.3f });
		}

		public static void NineGains(ulong id, uint slot)
		{
			Controller(id).SetPolicyGains(slot, new[] { "hip", "knee" }, new float[] { 9, 9, 9, 9, 9, 9, 9, 9, 9 });
		}

		public static int FeedAction(ulong id, uint slot) { return Controller(id).SetPolicyAction(slot, new float[] { 1.0f, -2.0f, 3.0f }) ? 1 : 0; }

		public static int LastActionLength(ulong id, uint slot) { return Controller(id).GetPolicyLastAction(slot).Length; }

		public static float LastAction(ulong id, uint slot, int index) { return Controller(id).GetPolicyLastAction(slot)[index]; }

		// The summary, left in the entity's name for the native test to parse.
		public static void SummaryIntoTag(ulong id) { new Entity(id).Tag = Controller(id).GetPolicySlotsSummaryJSON(); }
	}

	public static class ObserverScripts
	{
		public static void EndWhileIdle() { Observer.EndCurrentEpisode(true); }

		public static void RegisterTasks()
		{
			Observer.RegisterTask(3, "stack");
			Observer.RegisterTask(1, "reach");
			Observer.RegisterTask(3, "stack two");
		}

		public static void Session()
		{
			Observer.StartRecording();
			Observer.BeginEpisode();
			Observer.EndCurrentEpisode(true);
			Observer.BeginEpisode();
			Observer.EndCurrentEpisodeBeginNext(true);
			Observer.StopRecording();
		}
	}
}
