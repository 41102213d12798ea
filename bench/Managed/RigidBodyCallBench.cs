using Vorna;

namespace Bench
{
	// Loops of the rigid body calls as scripts make them, through the core assembly's wrapper.
	public static class RigidBodyCalls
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
	}
}
