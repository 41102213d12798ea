using Tessel.Managed;

namespace Vorna
{
	// The base of every script class, and the handle of one entity of the current scene.
	[EditorAssignable]
	public partial class Entity
	{
		public readonly ulong ID;

		protected Entity() { ID = 0; }
		public Entity(ulong id) { ID = id; }

		public bool HasComponent<T>() where T : Component, new()
		{
			return InternalCalls.Entity_HasComponent(ID, NativeType.Of(typeof(T)));
		}

		// The component, added with its default values when the entity lacks it.
		public T CreateComponent<T>() where T : Component, new()
		{
			InternalCalls.Entity_CreateComponent(ID, NativeType.Of(typeof(T)));
			return new T { Entity = this };
		}

		// The component, or null when the entity lacks it.
		public T GetComponent<T>() where T : Component, new()
		{
			return HasComponent<T>() ? new T { Entity = this } : null;
		}

		// True when the entity held the component (it no longer does).
		public bool RemoveComponent<T>() where T : Component, new()
		{
			if (!HasComponent<T>())
				return false;
			InternalCalls.Entity_RemoveComponent(ID, NativeType.Of(typeof(T)));
			return true;
		}
	}
}
