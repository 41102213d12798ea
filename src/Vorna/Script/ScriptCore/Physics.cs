using System;
using System.Runtime.InteropServices;
using Tessel.Managed;

namespace Vorna
{
	public enum ShapeType : int
	{
		Box = 0,
		Sphere = 1,
		Capsule = 2,
		ConvexMesh = 3,
		TriangleMesh = 4
	}

	// A query shape, or the shape of a collider a query hit. The engine reads the properties by name.
	public abstract class Shape
	{
		public ShapeType ShapeType { get; protected set; }
		public Vector3 HalfExtent { get; protected set; } // box
		public float Radius { get; protected set; }       // sphere, capsule
		public float HalfHeight { get; protected set; }   // capsule: half the length of its cylinder
	}

	public class BoxShape : Shape
	{
		public BoxShape(Vector3 halfExtent) { ShapeType = ShapeType.Box; HalfExtent = halfExtent; }
	}

	public class SphereShape : Shape
	{
		public SphereShape(float radius) { ShapeType = ShapeType.Sphere; Radius = radius; }
	}

	public class CapsuleShape : Shape
	{
		// `height` is the full length of the cylinder part.
		public CapsuleShape(float height, float radius) { ShapeType = ShapeType.Capsule; HalfHeight = height * 0.5f; Radius = radius; }
		public float Height { get { return HalfHeight * 2.0f; } }
	}

	// A mesh collider's shape; Mesh is a Vorna.Mesh or a Vorna.StaticMesh.
	public class ConvexMeshShape : Shape
	{
		public readonly object Mesh;
		public ConvexMeshShape(object mesh) { ShapeType = ShapeType.ConvexMesh; Mesh = mesh; }
	}

	public class TriangleMeshShape : Shape
	{
		public readonly object Mesh;
		public TriangleMeshShape(object mesh) { ShapeType = ShapeType.TriangleMesh; Mesh = mesh; }
	}

	// The collider a query hit: its entity, its shape as the physics world holds it, its offset.
	public class Collider
	{
		public readonly ulong EntityID;
		public readonly Shape Shape;
		public readonly Vector3 Offset;
		public Collider(ulong entityID, Shape shape, Vector3 offset) { EntityID = entityID; Shape = shape; Offset = offset; }
		public Entity Entity { get { return new Entity(EntityID); } }
	}

	public struct RaycastHit
	{
		public ulong EntityID; // 0 when nothing was hit
		public Vector3 Position;
		public Vector3 Normal;
		public float Distance;
		public Collider Collider; // null when the hit shape has none to describe (compounds)
	}

	public struct RaycastHit2D
	{
		public ulong EntityID;
		public Vector2 Point;
		public Vector2 Normal;
		public float Distance;
	}

	// A managed object held through a GC handle, as the engine's records carry it.
	[StructLayout(LayoutKind.Sequential)]
	public struct ManagedObjectRecord
	{
		public IntPtr Handle;
		public IntPtr Type;
	}

	[StructLayout(LayoutKind.Sequential)]
	public struct RaycastData
	{
		public Vector3 Origin;
		public Vector3 Direction;
		public float MaxDistance;
		public NativeArray RequiredComponentTypes; // of NativeType
		public NativeArray ExcludedEntities;       // of ulong
	}

	[StructLayout(LayoutKind.Sequential)]
	public struct ShapeQueryData
	{
		public Vector3 Origin;
		public Vector3 Direction;
		public float MaxDistance;
		public ManagedObjectRecord Shape;
		public NativeArray RequiredComponentTypes;
		public NativeArray ExcludedEntities;
	}

	[StructLayout(LayoutKind.Sequential)]
	public struct SceneQueryHitInterop
	{
		public ulong HitEntity;
		public Vector3 Position;
		public Vector3 Normal;
		public float Distance;
		public ManagedObjectRecord HitCollider; // its handle is ours to free
	}

	[StructLayout(LayoutKind.Sequential)]
	public struct RaycastData2D
	{
		public Vector2 Origin;
		public Vector2 Direction;
		public float MaxDistance;
	}

	[StructLayout(LayoutKind.Sequential)]
	public struct Raycast2DHitInterop
	{
		public ulong EntityID;
		public Vector2 Point;
		public Vector2 Normal;
		public float Distance;
	}

	// Queries and whole-world changes of the current scene's physics worlds.
	public static class Physics
	{
		public static Vector3 Gravity
		{
			get { Vector3 gravity; InternalCalls.Physics_GetGravity(out gravity); return gravity; }
			set { InternalCalls.Physics_SetGravity(ref value); }
		}

		public static void AddRadialImpulse(Vector3 origin, float radius, float strength, FalloffMode falloff = FalloffMode.Constant, bool velocityChange = false)
		{
			InternalCalls.Physics_AddRadialImpulse(ref origin, radius, strength, (int)falloff, velocityChange ? 1u : 0u);
		}

		// The closest hit whose entity has any of `requiredComponents` (every entity when null).
		public static bool CastRay(Vector3 origin, Vector3 direction, float maxDistance, out RaycastHit hit, Type[] requiredComponents = null, ulong[] excludedEntities = null)
		{
			RaycastData data = new RaycastData();
			data.Origin = origin;
			data.Direction = direction;
			data.MaxDistance = maxDistance;
			data.RequiredComponentTypes = TypeArray(requiredComponents);
			data.ExcludedEntities = EntityArray(excludedEntities);
			try
			{
				SceneQueryHitInterop result = new SceneQueryHitInterop();
				bool found = InternalCalls.Physics_CastRay(ref data, out result);
				hit = ToHit(result);
				return found;
			}
			finally { FreeArrays(data.RequiredComponentTypes, data.ExcludedEntities); }
		}

		// The first hit of the swept shape whose entity has every one of `requiredComponents`.
		public static bool CastShape(Shape shape, Vector3 origin, Vector3 direction, float maxDistance, out RaycastHit hit, Type[] requiredComponents = null, ulong[] excludedEntities = null)
		{
			ShapeQueryData data = ShapeQuery(origin, direction, maxDistance, requiredComponents, excludedEntities);
			GCHandle shapeHandle = GCHandle.Alloc(shape);
			data.Shape.Handle = GCHandle.ToIntPtr(shapeHandle);
			try
			{
				SceneQueryHitInterop result = new SceneQueryHitInterop();
				bool found = InternalCalls.Physics_CastShape(ref data, out result);
				hit = ToHit(result);
				return found;
			}
			finally
			{
				shapeHandle.Free();
				FreeArrays(data.RequiredComponentTypes, data.ExcludedEntities);
			}
		}

		// Every body the shape placed at `origin` touches; empty when any lacks a required component.
		public static RaycastHit[] OverlapShape(Shape shape, Vector3 origin, Type[] requiredComponents = null, ulong[] excludedEntities = null)
		{
			ShapeQueryData data = ShapeQuery(origin, new Vector3(), 0.0f, requiredComponents, excludedEntities);
			GCHandle shapeHandle = GCHandle.Alloc(shape);
			data.Shape.Handle = GCHandle.ToIntPtr(shapeHandle);
			try
			{
				NativeArray passed = new NativeArray();
				NativeArray hits = passed;
				int count = InternalCalls.Physics_OverlapShape(ref data, out hits);
				// A block too small is replaced, not freed, by the call: the one passed is ours to free.
				if (hits.Elements != passed.Elements && passed.Elements != IntPtr.Zero)
					Marshal.FreeHGlobal(passed.Elements);
				RaycastHit[] result = new RaycastHit[count];
				int size = Marshal.SizeOf(typeof(SceneQueryHitInterop));
				for (int i = 0; i < count; ++i)
					result[i] = ToHit((SceneQueryHitInterop)Marshal.PtrToStructure(new IntPtr(hits.Elements.ToInt64() + (long)i * size), typeof(SceneQueryHitInterop)));
				if (hits.Elements != IntPtr.Zero)
					Marshal.FreeHGlobal(hits.Elements);
				return result;
			}
			finally
			{
				shapeHandle.Free();
				FreeArrays(data.RequiredComponentTypes, data.ExcludedEntities);
			}
		}

		// Every 2D collider the segment from `origin` to origin + direction × maxDistance crosses.
		public static RaycastHit2D[] Raycast2D(Vector2 origin, Vector2 direction, float maxDistance)
		{
			RaycastData2D data = new RaycastData2D();
			data.Origin = origin;
			data.Direction = direction;
			data.MaxDistance = maxDistance;
			NativeArray hits = InternalCalls.Physics_Raycast2D(ref data);
			RaycastHit2D[] result = new RaycastHit2D[hits.Length];
			int size = Marshal.SizeOf(typeof(Raycast2DHitInterop));
			for (int i = 0; i < hits.Length; ++i)
			{
				Raycast2DHitInterop hit = (Raycast2DHitInterop)Marshal.PtrToStructure(new IntPtr(hits.Elements.ToInt64() + (long)i * size), typeof(Raycast2DHitInterop));
				result[i].EntityID = hit.EntityID;
				result[i].Point = hit.Point;
				result[i].Normal = hit.Normal;
				result[i].Distance = hit.Distance;
			}
			if (hits.Elements != IntPtr.Zero)
				Marshal.FreeHGlobal(hits.Elements);
			return result;
		}

		static ShapeQueryData ShapeQuery(Vector3 origin, Vector3 direction, float maxDistance, Type[] requiredComponents, ulong[] excludedEntities)
		{
			ShapeQueryData data = new ShapeQueryData();
			data.Origin = origin;
			data.Direction = direction;
			data.MaxDistance = maxDistance;
			data.RequiredComponentTypes = TypeArray(requiredComponents);
			data.ExcludedEntities = EntityArray(excludedEntities);
			return data;
		}

		static RaycastHit ToHit(SceneQueryHitInterop result)
		{
			RaycastHit hit = new RaycastHit();
			hit.EntityID = result.HitEntity;
			hit.Position = result.Position;
			hit.Normal = result.Normal;
			hit.Distance = result.Distance;
			if (result.HitCollider.Handle != IntPtr.Zero)
			{
				GCHandle collider = GCHandle.FromIntPtr(result.HitCollider.Handle);
				hit.Collider = collider.Target as Collider;
				collider.Free();
			}
			return hit;
		}

		static NativeArray TypeArray(Type[] types)
		{
			NativeArray array = new NativeArray();
			if (types == null || types.Length == 0)
				return array;
			array.Elements = Marshal.AllocHGlobal(4 * types.Length);
			array.Length = types.Length;
			for (int i = 0; i < types.Length; ++i)
				Marshal.WriteInt32(array.Elements, 4 * i, NativeType.Of(types[i]).TypeId);
			return array;
		}

		static NativeArray EntityArray(ulong[] entities)
		{
			NativeArray array = new NativeArray();
			if (entities == null || entities.Length == 0)
				return array;
			array.Elements = Marshal.AllocHGlobal(8 * entities.Length);
			array.Length = entities.Length;
			for (int i = 0; i < entities.Length; ++i)
				Marshal.WriteInt64(array.Elements, 8 * i, (long)entities[i]);
			return array;
		}

		static void FreeArrays(NativeArray a, NativeArray b)
		{
			if (a.Elements != IntPtr.Zero)
				Marshal.FreeHGlobal(a.Elements);
			if (b.Elements != IntPtr.Zero)
				Marshal.FreeHGlobal(b.Elements);
		}
	}
}
