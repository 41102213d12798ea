using System;
using System.Runtime.InteropServices;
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

		// The parent entity, or null for a root. Setting null makes the entity a root that keeps its
		// place in the world; a parent below the entity itself is refused.
		public Entity Parent
		{
			get
			{
				ulong parentID = InternalCalls.Entity_GetParent(ID);
				return parentID != 0 ? new Entity(parentID) : null;
			}
			set { InternalCalls.Entity_SetParent(ID, value != null ? value.ID : 0); }
		}

		// The children in display order.
		public Entity[] Children { get { return IdArrays.TakeEntities(InternalCalls.Entity_GetChildren(ID)); } }

		// The entity's script object as T (another script's public members become reachable), or
		// null when the entity has no script object of that class.
		public T As<T>() where T : Entity
		{
			IntPtr handle = InternalCalls.ScriptComponent_GetInstance(ID);
			return handle != IntPtr.Zero ? GCHandle.FromIntPtr(handle).Target as T : null;
		}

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

		// The same as CreateComponent.
		public T AddComponent<T>() where T : Component, new()
		{
			return CreateComponent<T>();
		}

		// The component, or null when the entity lacks it.
		public T GetComponent<T>() where T : Component, new()
		{
			return HasComponent<T>() ? new T { Entity = this } : null;
		}

		// True when the entity held the component (it no longer does).
		public bool RemoveComponent<T>() where T : Component, new()
		{
			return InternalCalls.Entity_RemoveComponent(ID, NativeType.Of(typeof(T)));
		}
	}
}
