using System;
using System.Runtime.InteropServices;
using Tessel.Managed;
using Vorna;

namespace ScriptGlueTests
{
	// Scripts of the physics call families: each returns a bit per check that answered as expected.
	public static class PhysicsScripts
	{
		// Offsets and sizes of the records the engine lays out natively, in the native test's order.
		public static int Layout(int index)
		{
			switch (index)
			{
				case 0: return Marshal.SizeOf(typeof(RaycastData));
				case 1: return Marshal.OffsetOf(typeof(RaycastData), "RequiredComponentTypes").ToInt32();
				case 2: return Marshal.OffsetOf(typeof(RaycastData), "ExcludedEntities").ToInt32();
				case 3: return Marshal.SizeOf(typeof(ShapeQueryData));
				case 4: return Marshal.OffsetOf(typeof(ShapeQueryData), "Shape").ToInt32();
				case 5: return Marshal.OffsetOf(typeof(ShapeQueryData), "RequiredComponentTypes").ToInt32();
				case 6: return Marshal.OffsetOf(typeof(ShapeQueryData), "ExcludedEntities").ToInt32();
				case 7: return Marshal.SizeOf(typeof(SceneQueryHitInterop));
				case 8: return Marshal.OffsetOf(typeof(SceneQueryHitInterop), "Distance").ToInt32();
				case 9: return Marshal.OffsetOf(typeof(SceneQueryHitInterop), "HitCollider").ToInt32();
				case 10: return Marshal.SizeOf(typeof(RaycastData2D));
				case 11: return Marshal.SizeOf(typeof(Raycast2DHitInterop));
				case 12: return Marshal.OffsetOf(typeof(Raycast2DHitInterop), "Distance").ToInt32();
				case 13: return Marshal.SizeOf(typeof(ColliderMaterial));
				default: return -1;
			}
		}

		// Forces and torque on the dynamic body (seen after the native step), velocities and limits,
		// the kinematic body moved and turned, locks, layers, drag, mass and body type. 1023 when all hold.
		public static int DriveBodies(ulong dynamicID, ulong kinematicID, ulong staticID)
		{
			RigidBodyComponent body = new Entity(dynamicID).GetComponent<RigidBodyComponent>();
			RigidBodyComponent lift = new Entity(kinematicID).GetComponent<RigidBodyComponent>();
			RigidBodyComponent wall = new Entity(staticID).GetComponent<RigidBodyComponent>();
			int result = 0;
			body.AddForce(new Vector3(60.0f, 0.0f, 0.0f), ForceMode.Force);
			body.AddTorque(new Vector3(0.0f, 5.0f, 0.0f));
			if (body.LinearVelocity.X == 0.0f) result |= 1; // a force acts at the next step
			body.MaxLinearVelocity = 100.0f;
			if (body.MaxLinearVelocity == 100.0f) result |= 2;
			lift.MoveKinematic(new Vector3(0.0f, 3.0f, 0.0f), new Vector3(0.0f, 0.0f, 0.0f), 1.0f / 60.0f);
			body.SetAxisLock(ActorAxis.TranslationZ | ActorAxis.RotationX, true);
			if (body.IsAxisLocked(ActorAxis.RotationX | ActorAxis.RotationY) && !body.IsAxisLocked(ActorAxis.RotationY)) result |= 4;
			body.Layer = 1;
			if (body.Layer == 1 && body.LayerName == "Sensors") result |= 8;
			body.LayerName = "Default";
			if (body.Layer == 0) result |= 16;
			body.LinearDrag = 0.5f;
			if (body.LinearDrag == 0.5f) result |= 32;
			body.Mass = 3.0f;
			if (Math.Abs(body.Mass - 3.0f) < 1e-4f) result |= 64;
			wall.BodyType = RigidBodyType.Dynamic; // dynamic type change is off
			if (wall.BodyType == RigidBodyType.Static) result |= 128;
			if (!body.IsGravityEnabled && !wall.IsGravityEnabled) result |= 256; // off in the component; a static body has none
			if (wall.Mass == 0.0f) result |= 512; // a static body has none
			return result;
		}

		// Turns the kinematic body, then makes it dynamic (dynamic type change is on for it).
		public static int TurnAndMakeDynamic(ulong entityID)
		{
			RigidBodyComponent body = new Entity(entityID).GetComponent<RigidBodyComponent>();
			body.Rotate(new Vector3(0.0f, 0.5f, 0.0f));
			body.BodyType = RigidBodyType.Dynamic;
			return body.BodyType == RigidBodyType.Dynamic ? 1 : 0;
		}

		public static float SpeedX(ulong entityID) { return new Entity(entityID).GetComponent<RigidBodyComponent>().LinearVelocity.X; }

		// A radial impulse of strength 4 and radius 4 from (originX, y, z) of the body; the speed it gave.
		public static float RadialImpulse(ulong entityID, float originX, float y, float z, int falloff)
		{
			RigidBodyComponent body = new Entity(entityID).GetComponent<RigidBodyComponent>();
			body.LinearVelocity = new Vector3();
			body.AddRadialImpulse(new Vector3(originX, y, z), 4.0f, 4.0f, (FalloffMode)falloff, true);
			return body.LinearVelocity.X;
		}

		// Friction 0.2 and restitution 0.9 on the sphere, box and capsule colliders, read back. 7 when all hold.
		public static int SetMaterials(ulong sphereID, ulong boxID, ulong capsuleID)
		{
			ColliderMaterial slippery = new ColliderMaterial(0.2f, 0.9f);
			SphereColliderComponent sphere = new Entity(sphereID).GetComponent<SphereColliderComponent>();
			BoxColliderComponent box = new Entity(boxID).GetComponent<BoxColliderComponent>();
			CapsuleColliderComponent capsule = new Entity(capsuleID).GetComponent<CapsuleColliderComponent>();
			sphere.Material = slippery;
			box.Material = slippery;
			capsule.Material = slippery;
			int result = 0;
			if (sphere.Material.Friction == 0.2f && sphere.Material.Restitution == 0.9f) result |= 1;
			if (box.Material.Friction == 0.2f && box.Material.Restitution == 0.9f) result |= 2;
			if (capsule.Material.Friction == 0.2f && capsule.Material.Restitution == 0.9f) result |= 4;
			return result;
		}

		// On a floor, three boxes and a sphere: the ray down onto the first box, the same ray with it
		// excluded and with a required component no box has, a sphere sweep, a box overlap, gravity
		// and a shape object the queries refuse. 255 when all hold.
		public static int Query(ulong boxID, ulong floorID, ulong ballID, int boxCount)
		{
			int result = 0;
			RaycastHit hit;
			Vector3 above = new Vector3(0.0f, 5.0f, 0.0f), down = new Vector3(0.0f, -1.0f, 0.0f);
			if (Physics.CastRay(above, down, 10.0f, out hit) && hit.EntityID == boxID && Math.Abs(hit.Distance - 4.0f) < 1e-3f
				&& Math.Abs(hit.Normal.Y - 1.0f) < 1e-4f && Math.Abs(hit.Position.Y - 1.0f) < 1e-3f)
			{
				BoxShape shape = hit.Collider != null ? hit.Collider.Shape as BoxShape : null;
				if (shape != null && hit.Collider.EntityID == boxID && Math.Abs(shape.HalfExtent.X - 0.5f) < 1e-4f && hit.Collider.Offset.Z == 0.25f)
					result |= 1;
			}
			if (Physics.CastRay(above, down, 10.0f, out hit, null, new ulong[] { boxID }) && hit.EntityID == floorID)
				result |= 2;
			if (!Physics.CastRay(above, down, 10.0f, out hit, new Type[] { typeof(SphereColliderComponent) }) && hit.EntityID == 0)
				result |= 4;
			if (Physics.CastShape(new SphereShape(0.25f), new Vector3(0.0f, 0.5f, 5.0f), new Vector3(0.0f, 0.0f, 1.0f), 10.0f, out hit) && hit.EntityID == ballID
				&& hit.Collider != null && hit.Collider.Shape is SphereShape)
				result |= 8;
			RaycastHit[] inside = Physics.OverlapShape(new BoxShape(new Vector3(20.0f, 0.4f, 1.0f)), new Vector3(0.0f, 0.5f, 0.0f));
			if (inside.Length == boxCount && Array.TrueForAll(inside, h => h.EntityID != floorID && h.EntityID != ballID && h.Collider.Shape is BoxShape))
				result |= 16;
			Physics.Gravity = new Vector3(0.0f, -1.62f, 0.0f);
			if (Physics.Gravity.Y == -1.62f) result |= 32;
			if (!Physics.CastShape(new OddShape(), above, down, 10.0f, out hit) && Physics.OverlapShape(new OddShape(), above).Length == 0)
				result |= 64;
			if (Physics.OverlapShape(new BoxShape(new Vector3(20.0f, 0.4f, 20.0f)), new Vector3(0.0f, 0.5f, 0.0f), new Type[] { typeof(BoxColliderComponent) }).Length == 0)
				result |= 128; // the sphere inside lacks a box collider
			return result;
		}

		// The overlap's output array as the call sees it: one too small gets a new block of exactly
		// the hits (the one passed stays the caller's), one of 100 is reused and keeps its length;
		// a shape cast keeps a hit only when its entity has every required type. 15 when all hold.
		public static int OverlapArrays(int expected)
		{
			int result = 0;
			ShapeQueryData data = new ShapeQueryData();
			data.Origin = new Vector3(0.0f, 0.5f, 0.0f);
			GCHandle shape = GCHandle.Alloc(new BoxShape(new Vector3(20.0f, 0.4f, 1.0f)));
			data.Shape.Handle = GCHandle.ToIntPtr(shape);
			int size = Marshal.SizeOf(typeof(SceneQueryHitInterop));
			try
			{
				NativeArray small = new NativeArray();
				small.Elements = Marshal.AllocHGlobal(size);
				small.Length = 1;
				NativeArray hits = small;
				if (InternalCalls.Physics_OverlapShape(ref data, out hits) == expected && hits.Length == expected && hits.Elements != small.Elements)
					result |= 1;
				FreeColliders(hits, expected, size);
				Marshal.FreeHGlobal(small.Elements);
				Marshal.FreeHGlobal(hits.Elements);

				NativeArray large = new NativeArray();
				large.Elements = Marshal.AllocHGlobal(100 * size);
				large.Length = 100;
				hits = large;
				if (InternalCalls.Physics_OverlapShape(ref data, out hits) == expected && hits.Length == 100 && hits.Elements == large.Elements)
					result |= 2;
				FreeColliders(hits, expected, size);
				Marshal.FreeHGlobal(large.Elements);
			}
			finally { shape.Free(); }

			RaycastHit hit;
			Vector3 above = new Vector3(0.0f, 0.5f, -5.0f), ahead = new Vector3(0.0f, 0.0f, 1.0f);
			if (!Physics.CastShape(new SphereShape(0.2f), above, ahead, 10.0f, out hit, new Type[] { typeof(BoxColliderComponent), typeof(SphereColliderComponent) }) && hit.EntityID == 0)
				result |= 4;
			if (Physics.CastShape(new SphereShape(0.2f), above, ahead, 10.0f, out hit, new Type[] { typeof(BoxColliderComponent), typeof(RigidBodyComponent) }) && hit.EntityID != 0)
				result |= 8;
			return result;
		}

		static void FreeColliders(NativeArray hits, int count, int size)
		{
			for (int i = 0; i < count; ++i)
			{
				SceneQueryHitInterop hit = (SceneQueryHitInterop)Marshal.PtrToStructure(new IntPtr(hits.Elements.ToInt64() + (long)i * size), typeof(SceneQueryHitInterop));
				if (hit.HitCollider.Handle != IntPtr.Zero)
					GCHandle.FromIntPtr(hit.HitCollider.Handle).Free();
			}
		}

		// A ray down onto a body whose shape is a compound: a hit at the top face (within the hull's margin), no collider object. 3 when all hold.
		public static int CompoundHit(ulong rockID)
		{
			int result = 0;
			RaycastHit hit;
			if (Physics.CastRay(new Vector3(0.0f, 5.0f, 0.0f), new Vector3(0.0f, -1.0f, 0.0f), 10.0f, out hit) && hit.EntityID == rockID && Math.Abs(hit.Distance - 4.0f) < 0.1f)
				result |= 1;
			if (hit.Collider == null)
				result |= 2;
			return result;
		}

		// A Shape of a kind the queries do not take.
		class OddShape : Shape
		{
			public OddShape() { ShapeType = ShapeType.ConvexMesh; }
		}

		// A character's slope limit of 120 is stored as 90; a 2D impulse on a dynamic body and on a static one.
		public static int CharacterAnd2D(ulong characterID, ulong moverID, ulong plateID)
		{
			int result = 0;
			CharacterControllerComponent character = new Entity(characterID).GetComponent<CharacterControllerComponent>();
			character.SlopeLimit = 120.0f;
			if (character.SlopeLimit == 90.0f) result |= 1;
			RigidBody2DComponent mover = new Entity(moverID).GetComponent<RigidBody2DComponent>();
			RigidBody2DComponent plate = new Entity(plateID).GetComponent<RigidBody2DComponent>();
			mover.ApplyLinearImpulse(new Vector2(2.0f, 0.0f), mover.Translation);
			plate.ApplyLinearImpulse(new Vector2(2.0f, 0.0f), plate.Translation);
			if (mover.LinearVelocity.X > 0.0f) result |= 2;
			if (plate.LinearVelocity.X == 0.0f) result |= 4;
			return result;
		}
	}
}
