using Tessel.Managed;

namespace Vorna
{
	// The running scene as scripts see it: finding, creating, instantiating and destroying
	// entities, and the scene's time. A mistake (an unknown ID, a handle that is no prefab) is
	// logged by the engine and answers null, an empty array or no change.
	public partial class Scene
	{
		// The entity with exactly this tag, or null.
		public static Entity FindEntityByTag(string tag)
		{
			NativeString text = NativeString.New(tag);
			ulong id = InternalCalls.Scene_FindEntityByTag(text);
			text.Free();
			return id != 0 ? new Entity(id) : null;
		}

		public static bool IsEntityValid(ulong entityID) { return InternalCalls.Scene_IsEntityValid(entityID); }

		public static Entity CreateEntity(string tag = "Unnamed")
		{
			NativeString text = NativeString.New(tag);
			ulong id = InternalCalls.Scene_CreateEntity(text);
			text.Free();
			return id != 0 ? new Entity(id) : null;
		}

		// A new instance of the prefab; its root, or null. Rotations are Euler angles in radians.
		public static Entity InstantiatePrefab(Prefab prefab)
		{
			return ToEntity(InternalCalls.Scene_InstantiatePrefab(prefab.Handle));
		}
		public static Entity InstantiatePrefab(Prefab prefab, Vector3 translation)
		{
			return ToEntity(InternalCalls.Scene_InstantiatePrefabWithT(prefab.Handle, ref translation));
		}
		public static Entity InstantiatePrefab(Prefab prefab, Vector3 translation, Vector3 rotation)
		{
			return ToEntity(InternalCalls.Scene_InstantiatePrefabWithTR(prefab.Handle, ref translation, ref rotation));
		}
		public static Entity InstantiatePrefab(Prefab prefab, Vector3 translation, Vector3 rotation, Vector3 scale)
		{
			return ToEntity(InternalCalls.Scene_InstantiatePrefabWithTRS(prefab.Handle, ref translation, ref rotation, ref scale));
		}

		// The same, placed under `parent`.
		public static Entity InstantiateChildPrefab(Prefab prefab, Entity parent)
		{
			return ToEntity(InternalCalls.Scene_InstantiateChildPrefab(parent.ID, prefab.Handle));
		}
		public static Entity InstantiateChildPrefab(Prefab prefab, Entity parent, Vector3 translation)
		{
			return ToEntity(InternalCalls.Scene_InstantiateChildPrefabWithT(parent.ID, prefab.Handle, ref translation));
		}
		public static Entity InstantiateChildPrefab(Prefab prefab, Entity parent, Vector3 translation, Vector3 rotation)
		{
			return ToEntity(InternalCalls.Scene_InstantiateChildPrefabWithTR(parent.ID, prefab.Handle, ref translation, ref rotation));
		}
		public static Entity InstantiateChildPrefab(Prefab prefab, Entity parent, Vector3 translation, Vector3 rotation, Vector3 scale)
		{
			return ToEntity(InternalCalls.Scene_InstantiateChildPrefabWithTRS(parent.ID, prefab.Handle, ref translation, ref rotation, ref scale));
		}

		// Destroys the entity and its subtree at the end of the current step.
		public static void DestroyEntity(Entity entity) { InternalCalls.Scene_DestroyEntity(entity.ID); }
		// Destroys the entity's children and their subtrees at once.
		public static void DestroyAllChildren(Entity entity) { InternalCalls.Scene_DestroyAllChildren(entity.ID); }

		// Every entity of the scene, the most recently created first.
		public static Entity[] GetEntities() { return IdArrays.TakeEntities(InternalCalls.Scene_GetEntities()); }
		public static ulong[] GetChildrenIDs(ulong entityID) { return IdArrays.Take(InternalCalls.Scene_GetChildrenIDs(entityID)); }

		// Multiplies the simulation's pace; NaN, infinities and negative values are refused.
		public static float TimeScale { set { InternalCalls.Scene_SetTimeScale(value); } }

		// 0 real time, 1 deterministic (never drops time), 2 deterministic as fast as possible.
		public static int SimulationMode
		{
			get { return InternalCalls.Scene_GetSimulationMode(); }
			set { InternalCalls.Scene_SetSimulationMode(value); }
		}

		private static Entity ToEntity(ulong id) { return id != 0 ? new Entity(id) : null; }
	}
}
