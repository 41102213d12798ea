using System;
using Vorna;

namespace Bench
{
	// Loops of the physics calls as scripts make them, through the core assembly's wrappers.
	public static class PhysicsCalls
	{
		public static int AddForceLoop(ulong entityID, int times)
		{
			RigidBodyComponent body = new Entity(entityID).GetComponent<RigidBodyComponent>();
			Vector3 force = new Vector3(0.0f, 1e-6f, 0.0f);
			for (int i = 0; i < times; ++i)
				body.AddForce(force, ForceMode.Force);
			return times;
		}

		public static int GetLinearVelocityLoop(ulong entityID, int times)
		{
			RigidBodyComponent body = new Entity(entityID).GetComponent<RigidBodyComponent>();
			int seen = 0;
			for (int i = 0; i < times; ++i)
				if (body.LinearVelocity.Y >= -1e30f)
					++seen;
			return seen;
		}

		// A ray down onto one box, with one required component type; the hits it found.
		public static int CastRayLoop(int times)
		{
			Type[] required = new Type[] { typeof(BoxColliderComponent) };
			Vector3 origin = new Vector3(0.0f, 5.0f, 0.0f), down = new Vector3(0.0f, -1.0f, 0.0f);
			int hits = 0;
			RaycastHit hit;
			for (int i = 0; i < times; ++i)
				if (Physics.CastRay(origin, down, 10.0f, out hit, required))
					++hits;
			return hits;
		}
	}
}
