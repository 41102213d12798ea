using Vorna;

namespace ScriptGlueTests
{
	// Scripts the native tests run in the embedded runtime against the engine's core assembly.
	public static class ComponentScripts
	{
		// Creates, tests and removes a rigid body and a transform by managed type (a new entity
		// starts with a transform). Returns a bit per step that answered as expected (all: 127).
		public static int RoundTrip(ulong entityID)
		{
			Entity entity = new Entity(entityID);
			int result = 0;
			if (!entity.HasComponent<RigidBodyComponent>()) result |= 1;
			if (entity.CreateComponent<RigidBodyComponent>() != null) result |= 2;
			if (entity.HasComponent<RigidBodyComponent>()) result |= 4;
			if (entity.RemoveComponent<RigidBodyComponent>() && !entity.HasComponent<RigidBodyComponent>()) result |= 8;
			if (entity.HasComponent<TransformComponent>()) result |= 16;
			if (entity.RemoveComponent<TransformComponent>() && !entity.HasComponent<TransformComponent>()) result |= 32;
			entity.CreateComponent<TransformComponent>();
			if (entity.HasComponent<TransformComponent>()) result |= 64;
			return result;
		}

		// Adds a rigid body and leaves it, so the native side can look at what was added.
		public static void AddRigidBody(ulong entityID)
		{
			new Entity(entityID).CreateComponent<RigidBodyComponent>();
		}

		// A script class is no component type: nothing is added and nothing is found.
		public static int NonComponentType(ulong entityID)
		{
			bool found = InternalCalls.Entity_HasComponent(entityID, Tessel.Managed.NativeType.Of(typeof(Entity)));
			InternalCalls.Entity_CreateComponent(entityID, Tessel.Managed.NativeType.Of(typeof(Entity)));
			return found ? 1 : 0;
		}

		// Calls a family that is not built yet twice; both answer the default.
		public static int CallStandInTwice()
		{
			int answers = 0;
			if (InternalCalls.Application_GetWidth() == 0) answers++;
			if (InternalCalls.Application_GetWidth() == 0) answers++;
			return answers;
		}
	}
}
