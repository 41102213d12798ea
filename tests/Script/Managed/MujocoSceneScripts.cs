using System;
using System.Runtime.InteropServices;
using Vorna;

namespace ScriptGlueTests
{
	// What a robot script does with the MuJoCo scene calls, in steps the native test runs between
	// simulation steps. Values read go back through `out` blocks for the test to compare with the
	// simulation data; checks that need no data come back as bits (all set: every check held).
	public static class MujocoSceneScripts
	{
		// Takes the arm over by hand: the elbow motor and the shoulder servo get values the control
		// law would not give them. Returns the elbow motor's asset actuator id.
		public static int DriveArmByHand(ulong arm)
		{
			MujocoScene scene = new MujocoScene(arm);
			scene.ControlledManually = true;
			int elbow = scene.GetActuator("elbow_motor");
			scene.SetActuatorValue(elbow, 2.5);
			scene.SetCtrl(0, 0.5f);
			return elbow;
		}

		// [0]: the elbow motor's value through the asset actuator, [1..3]: ctrl read whole.
		public static void ReadControls(ulong arm, int elbow, IntPtr values)
		{
			MujocoScene scene = new MujocoScene(arm);
			float[] ctrl = scene.GetCtrl();
			Write(values, (float)scene.GetActuatorValue(elbow), ctrl[0], ctrl[1], ctrl[2]);
		}

		// The body "lower" in MuJoCo's frame and in the engine's: position, then orientation x, y, z, w.
		public static void ReadLowerBody(ulong arm, IntPtr values)
		{
			MujocoScene scene = new MujocoScene(arm);
			uint body = (uint)scene.GetBodyID("lower");
			Vector3 mj = scene.GetPosition(body), vn = scene.GetPosition(body, true);
			Quaternion qmj = scene.GetOrientation(body), qvn = scene.GetOrientation(body, true);
			Write(values, mj.X, mj.Y, mj.Z, vn.X, vn.Y, vn.Z, qmj.X, qmj.Y, qmj.Z, qmj.W, qvn.X, qvn.Y, qvn.Z, qvn.W);
		}

		// Body ids by name: existing, wrong case, missing. Bits 1, 2, 4.
		public static int LookUpNames(ulong arm, int lowerId)
		{
			MujocoScene scene = new MujocoScene(arm);
			int result = 0;
			if (scene.GetBodyID("lower") == lowerId) result |= 1;
			if (scene.GetBodyID("Lower") == -1) result |= 2;
			if (scene.GetBodyID("no_such_body") == -1) result |= 4;
			return result;
		}

		public static void WeldBox(ulong box, float x, float y, float z, bool persist)
		{
			MujocoScene scene = new MujocoScene(box);
			scene.WeldBody((uint)scene.GetBodyID("box"), new Vector3(x, y, z), Quaternion.Identity, persist);
		}

		public static void UnweldBox(ulong box)
		{
			MujocoScene scene = new MujocoScene(box);
			scene.UnweldBody((uint)scene.GetBodyID("box"));
		}

		// qpos, then qvel, at each of `count` indices.
		public static void ReadJoints(ulong robot, IntPtr indexBlock, int count, IntPtr values)
		{
			int[] signed = new int[count];
			Marshal.Copy(indexBlock, signed, 0, count);
			uint[] indices = new uint[count];
			for (int i = 0; i < count; ++i)
				indices[i] = (uint)signed[i];
			MujocoScene scene = new MujocoScene(robot);
			float[] positions = scene.GetJointPositions(indices);
			float[] velocities = scene.GetJointVelocities(indices);
			Marshal.Copy(positions, 0, values, count);
			Marshal.Copy(velocities, 0, values + 4 * count, count);
		}

		// [0]: 1 when the box geom is in contact, [1]: its contact force, [2..4]: the arm tip's
		// velocity, [5]: 1 when the legs touch the ground with something other than their feet.
		public static void ReadContactsAndSite(ulong box, ulong arm, ulong legs, IntPtr values)
		{
			MujocoScene boxScene = new MujocoScene(box), armScene = new MujocoScene(arm), legScene = new MujocoScene(legs);
			uint geom = (uint)boxScene.GetGeomID("box_geom");
			Vector3 tip = armScene.GetSiteLinearVelocity((uint)armScene.GetSiteID("tip"));
			uint[] feet = { (uint)legScene.GetGeomID("left_foot"), (uint)legScene.GetGeomID("right_foot") };
			Write(values, boxScene.IsGeomInContact(geom) ? 1 : 0, boxScene.GetGeomContactForce(geom), tip.X, tip.Y, tip.Z,
			      legScene.HasNonFootGroundContact(feet) ? 1 : 0);
		}

		// Writes qpos and ctrl whole and reads them back: [0..nq) qpos, then [nq..nq+nu) ctrl.
		// Returns the counts the setters reported, nq * 100 + nu.
		public static int RoundTripState(ulong arm, IntPtr values)
		{
			MujocoScene scene = new MujocoScene(arm);
			int written = scene.SetQpos(new float[] { 0.25f, -0.5f }) * 100 + scene.SetCtrl(new float[] { 1.0f, -2.0f, 0.5f, 99.0f });
			float[] qpos = scene.GetQpos(), ctrl = scene.GetCtrl();
			Marshal.Copy(qpos, 0, values, qpos.Length);
			Marshal.Copy(ctrl, 0, values + 4 * qpos.Length, ctrl.Length);
			return written;
		}

		public static void Reset(ulong robot, bool keepTime)
		{
			new MujocoScene(robot).ResetToInitialState(keepTime);
		}

		// qpos whole and the simulation time.
		public static double ReadQpos(ulong robot, IntPtr values)
		{
			MujocoScene scene = new MujocoScene(robot);
			float[] qpos = scene.GetQpos();
			Marshal.Copy(qpos, 0, values, qpos.Length);
			return scene.Time;
		}

		// Misuse through the runtime: ids and indices past the model, negative counts and an entity
		// without an instance give the defaults and write nothing past the arrays. A bit per check.
		public static int Misuse(ulong arm, ulong unbuilt)
		{
			MujocoScene scene = new MujocoScene(arm), none = new MujocoScene(unbuilt);
			int result = 0;
			float[] guarded = { 7, 7, 7 };
			if (InternalCalls.MujocoSceneComponent_GetFullQpos(arm, out guarded[0], -3) == -3 && guarded[0] == 7) result |= 1;
			if (InternalCalls.MujocoSceneComponent_SetFullCtrl(arm, ref guarded[0], -1) == -1 && scene.GetCtrl()[0] != 7) result |= 2;
			uint[] indices = { 0, 99, 0xFFFFFFFF };
			InternalCalls.MujocoSceneComponent_GetJointPositions(arm, ref indices[0], 2, out guarded[0]);
			if (guarded[1] == 0 && guarded[2] == 7) result |= 4;
			InternalCalls.MujocoSceneComponent_GetJointVelocities(arm, ref indices[0], -5, out guarded[2]);
			if (guarded[2] == 7) result |= 8;
			if (scene.GetPosition(99).Z == 0 && scene.GetOrientation(99).W == 1 && scene.GetJointQposAdr(99) == -1) result |= 16;
			if (!scene.SetCtrl(3, 1.0f) && !scene.SetQpos(2, 1.0f) && scene.GetBodyName(3) == "" && scene.GetActuatorValue(17) == 0) result |= 32;
			if (none.Nq == 0 && none.GetQpos().Length == 0 && none.GetBodyID("lower") == -1 && !none.ControlledManually && none.Time == 0) result |= 64;
			Vector3 position, linear, angular;
			Quaternion rotation;
			if (!none.GetBodyPose(1, out position, out rotation, out linear, out angular) && rotation.W == 1 && none.GetSitePosition(0).X == 0) result |= 128;
			return result;
		}

		static void Write(IntPtr block, params float[] values)
		{
			Marshal.Copy(values, 0, block, values.Length);
		}
	}
}
