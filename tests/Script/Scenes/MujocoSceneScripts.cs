using Vorna;
using Vorna.Tests;

namespace Tests
{
	// A robot script over the committed arm, box and legs: drives the arm by hand, places and
	// releases the box, and reads the simulation back. What it reads goes into public fields for the
	// test to compare with the simulation data; what needs no data it checks itself.
	public class MujocoRobotScript : Entity
	{
		public ulong ArmID;
		public ulong BoxID;
		public ulong LegsID;
		public int Updates;

		// Read at the first update.
		public float ElbowControl;      // through the asset actuator
		public float[] Controls;        // ctrl, whole
		public float[] ArmJoints;       // qpos then qvel at indices 1, 0, 2 (2 is past the arm's nq)
		public bool LegsFallen;         // standing on both feet at the start
		// Read at the last update, with the box at rest on the floor.
		public Vector3 BoxMj;
		public Vector3 BoxVn;
		public float BoxForce;
		public Vector3 TipVelocity;
		public float[] ArmQposAfterReset;
		public double ArmTimeAfterReset;

		void OnCreate()
		{
			MujocoScene arm = new MujocoScene(ArmID), box = new MujocoScene(BoxID);
			arm.ControlledManually = true;
			int elbow = arm.GetActuator("elbow_motor");
			Check.Equal(1, elbow, "elbow_motor is the asset's second actuator");
			arm.SetActuatorValue(elbow, 2.5);
			Check.That(arm.SetCtrl(0, 0.5f), "ctrl[0] written");

			// Placed and released at once, then back to rest on the floor.
			uint body = (uint)box.GetBodyID("box");
			box.WeldBody(body, new Vector3(1, 2, 3), Quaternion.Identity, true);
			Vector3 mj = box.GetPosition(body), vn = box.GetPosition(body, true);
			Check.That(mj.X == 1 && mj.Y == 2 && mj.Z == 3, "welded box at (1, 2, 3)");
			// The engine frame is (x, z, -y), up to the float rotation's rounding.
			Check.Near(1, vn.X, 1e-5f, "engine x");
			Check.Near(3, vn.Y, 1e-5f, "engine y");
			Check.Near(-2, vn.Z, 1e-5f, "engine z");
			box.UnweldBody(body);
			box.ResetToInitialState(false);
			Check.Equal(-1, box.GetBodyID("Box"), "names are exact");
		}

		void OnUpdate(float step)
		{
			++Updates;
			MujocoScene arm = new MujocoScene(ArmID);
			if (Updates == 1)
			{
				ElbowControl = (float)arm.GetActuatorValue(1);
				Controls = arm.GetCtrl();
				uint[] indices = { 1, 0, 2 };
				float[] positions = arm.GetJointPositions(indices), velocities = arm.GetJointVelocities(indices);
				ArmJoints = new float[] { positions[0], positions[1], positions[2], velocities[0], velocities[1], velocities[2] };
				MujocoScene legs = new MujocoScene(LegsID);
				LegsFallen = legs.HasNonFootGroundContact(new uint[] { (uint)legs.GetGeomID("left_foot"), (uint)legs.GetGeomID("right_foot") });
			}
			if (Updates == 40)
			{
				MujocoScene box = new MujocoScene(BoxID);
				uint body = (uint)box.GetBodyID("box");
				BoxMj = box.GetPosition(body);
				BoxVn = box.GetPosition(body, true);
				BoxForce = box.GetGeomContactForce((uint)box.GetGeomID("box_geom"));
				TipVelocity = arm.GetSiteLinearVelocity((uint)arm.GetSiteID("tip"));
				Check.That(box.IsGeomInContact((uint)box.GetGeomID("box_geom")), "the box touches the floor");

				Check.Equal(203, arm.SetQpos(new float[] { 0.25f, -0.5f }) * 100 + arm.SetCtrl(new float[] { 1, -2, 0.5f, 9 }), "whole arrays written");
				float[] qpos = arm.GetQpos();
				Check.That(qpos.Length == 2 && qpos[0] == 0.25f && qpos[1] == -0.5f, "qpos read back");
				arm.ResetToInitialState(false);
				ArmQposAfterReset = arm.GetQpos();
				ArmTimeAfterReset = arm.Time;
			}
		}
	}
}
