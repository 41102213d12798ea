using System;
using Vorna;
using Vorna.Tests;

namespace Tests
{
	// On the dynamic body: drives it, the kinematic Lift and the static Wall at the first update and
	// checks what one physics step made of it at the second.
	public class BodyDriver : Entity
	{
		public Entity Lift;
		public Entity Wall;
		public Entity Near; // a dynamic body 2 m along x from this one
		public int Updates;

		void OnUpdate(float seconds)
		{
			++Updates;
			RigidBodyComponent body = GetComponent<RigidBodyComponent>();
			RigidBodyComponent lift = Lift.GetComponent<RigidBodyComponent>();
			RigidBodyComponent wall = Wall.GetComponent<RigidBodyComponent>();
			if (Updates == 1)
			{
				body.AddForce(new Vector3(60.0f, 0.0f, 0.0f), ForceMode.Force);
				body.AddTorque(new Vector3(0.0f, 5.0f, 0.0f));
				body.AngularVelocity = new Vector3(0.0f, 0.0f, 0.0f);
				body.MaxLinearVelocity = 100.0f;
				Check.Near(100.0f, body.MaxLinearVelocity, 1e-4f, "max linear velocity");
				lift.MoveKinematic(new Vector3(0.0f, 3.0f, 0.0f), new Vector3(0.0f, 0.0f, 0.0f), seconds);
				body.SetAxisLock(ActorAxis.TranslationZ | ActorAxis.RotationX, true);
				Check.That(body.IsAxisLocked(ActorAxis.RotationX | ActorAxis.RotationY), "either locked axis");
				Check.That(!body.IsAxisLocked(ActorAxis.RotationY), "an axis not locked");
				body.Layer = 1;
				Check.Equal("Sensors", body.LayerName, "layer by id");
				body.LayerName = "Default";
				Check.Equal(0u, body.Layer, "layer by name");
				body.LinearDrag = 0.0f;
				Check.Near(0.0f, body.LinearDrag, 0.0f, "drag");
				wall.BodyType = RigidBodyType.Dynamic;
				Check.Equal(RigidBodyType.Static, wall.BodyType, "dynamic type change off");
				Check.Near(0.0f, wall.Mass, 0.0f, "a static body has no mass");
				RigidBodyComponent near = Near.GetComponent<RigidBodyComponent>();
				Vector3 origin = new Vector3(-2.0f, 0.0f, 0.0f) + NearOffset;
				near.AddRadialImpulse(origin, 4.0f, 4.0f, FalloffMode.Linear, true);
				Check.Near(2.0f, near.LinearVelocity.X, 1e-3f, "linear falloff at half the radius");
				near.LinearVelocity = new Vector3();
				near.AddRadialImpulse(origin, 4.0f, 4.0f, FalloffMode.Constant, true);
				Check.Near(4.0f, near.LinearVelocity.X, 1e-3f, "constant falloff");
			}
			else if (Updates == 2)
			{
				Check.That(body.LinearVelocity.X > 0.0f, "the force moved the body after one step");
				Check.That(body.AngularVelocity.Y > 0.0f, "the torque turned it");
				lift.BodyType = RigidBodyType.Dynamic;
				Check.Equal(RigidBodyType.Dynamic, lift.BodyType, "dynamic type change on");
				body.Mass = 3.0f;
				Check.Near(3.0f, body.Mass, 1e-4f, "mass");
				Check.Report("DRIVEN");
			}
		}

		public Vector3 NearOffset = new Vector3(0.0f, 0.0f, 50.0f);
	}

	// Friction 0.2 and restitution 0.9 on the colliders of the entities it names, read back.
	public class MaterialSetter : Entity
	{
		public Entity Sphere;
		public Entity Box;
		public Entity Capsule;

		void OnUpdate(float seconds)
		{
			ColliderMaterial slippery = new ColliderMaterial(0.2f, 0.9f);
			Sphere.GetComponent<SphereColliderComponent>().Material = slippery;
			Box.GetComponent<BoxColliderComponent>().Material = slippery;
			Capsule.GetComponent<CapsuleColliderComponent>().Material = slippery;
			Check.Near(0.2f, Sphere.GetComponent<SphereColliderComponent>().Material.Friction, 0.0f, "sphere friction");
			Check.Near(0.9f, Box.GetComponent<BoxColliderComponent>().Material.Restitution, 0.0f, "box restitution");
			Check.Near(0.9f, Capsule.GetComponent<CapsuleColliderComponent>().Material.Restitution, 0.0f, "capsule restitution");
		}
	}

	// Over a floor, three boxes and a sphere: rays, a sweep, an overlap, gravity and a radial impulse.
	public class QueryRunner : Entity
	{
		public Entity Box;
		public Entity Floor;
		public Entity Ball;
		public int Updates;

		void OnUpdate(float seconds)
		{
			if (++Updates != 1)
				return;
			RaycastHit hit;
			Vector3 above = new Vector3(0.0f, 5.0f, 0.0f), down = new Vector3(0.0f, -1.0f, 0.0f);
			Check.That(Physics.CastRay(above, down, 10.0f, out hit), "the ray hits");
			Check.Equal(Box.ID, hit.EntityID, "the ray hits the box");
			Check.Near(4.0f, hit.Distance, 1e-3f, "distance");
			Check.Near(1.0f, hit.Normal.Y, 1e-4f, "normal");
			Check.Near(1.0f, hit.Position.Y, 1e-3f, "position");
			Check.That(hit.Collider != null && hit.Collider.Shape is BoxShape, "a box collider object");
			Check.That(Physics.CastRay(above, down, 10.0f, out hit, null, new ulong[] { Box.ID }) && hit.EntityID == Floor.ID, "excluded: the floor");
			Check.That(!Physics.CastRay(above, down, 10.0f, out hit, new Type[] { typeof(SphereColliderComponent) }), "required type no box has");
			Check.That(Physics.CastShape(new SphereShape(0.25f), new Vector3(0.0f, 0.5f, 5.0f), new Vector3(0.0f, 0.0f, 1.0f), 10.0f, out hit) && hit.EntityID == Ball.ID, "the sweep hits the ball");
			RaycastHit[] inside = Physics.OverlapShape(new BoxShape(new Vector3(20.0f, 0.4f, 1.0f)), new Vector3(0.0f, 0.5f, 0.0f));
			Check.Equal(3, inside.Length, "the overlap holds the three boxes");
			Physics.Gravity = new Vector3(0.0f, -1.62f, 0.0f);
			Check.Near(-1.62f, Physics.Gravity.Y, 0.0f, "gravity");
			Physics.AddRadialImpulse(new Vector3(0.0f, 0.5f, 8.0f), 3.0f, 5.0f, FalloffMode.Constant, true);
			Check.That(Ball.GetComponent<RigidBodyComponent>().LinearVelocity.Z > 0.0f, "the ball is pushed away");
			Check.Report("QUERIED");
		}
	}

	// A character walks, jumps and lands, is placed, and keeps its slope limit within 90 degrees.
	public class Walker : Entity
	{
		public int Updates;
		public bool LeftGround;

		void OnUpdate(float seconds)
		{
			++Updates;
			CharacterControllerComponent character = GetComponent<CharacterControllerComponent>();
			if (Updates == 1)
			{
				character.SlopeLimit = 120.0f;
				Check.Near(90.0f, character.SlopeLimit, 0.0f, "slope limit clamped");
			}
			if (Updates > 10 && Updates <= 30)
				character.Move(new Vector3(0.05f, 0.0f, 0.0f));
			if (Updates == 40)
			{
				Check.That(character.IsGrounded, "standing before the jump");
				character.Jump(5.0f);
			}
			if (Updates > 40 && !character.IsGrounded)
				LeftGround = true;
			if (Updates == 200)
			{
				Check.That(LeftGround, "in the air after the jump");
				Check.That(character.IsGrounded, "landed again");
				character.SetTranslation(new Vector3(5.0f, 0.82f, -3.0f));
				Check.Report("WALKED");
			}
		}
	}
}
