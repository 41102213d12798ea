using System.Runtime.InteropServices;

namespace Vorna
{
	// The surface of a collider.
	[StructLayout(LayoutKind.Sequential)]
	public struct ColliderMaterial
	{
		public float Friction;
		public float Restitution; // 0 (no bounce) to 1 (elastic)
		public ColliderMaterial(float friction, float restitution) { Friction = friction; Restitution = restitution; }
	}

	// The material of a collider component changes only on the live body of a playing scene.
	public class BoxColliderComponent : Component
	{
		public Vector3 HalfSize { get { Vector3 value; InternalCalls.BoxColliderComponent_GetHalfSize(Entity.ID, out value); return value; } }
		public Vector3 Offset { get { Vector3 value; InternalCalls.BoxColliderComponent_GetOffset(Entity.ID, out value); return value; } }

		public ColliderMaterial Material
		{
			get { ColliderMaterial value; InternalCalls.BoxColliderComponent_GetMaterial(Entity.ID, out value); return value; }
			set { InternalCalls.BoxColliderComponent_SetMaterial(Entity.ID, ref value); }
		}
	}

	public class SphereColliderComponent : Component
	{
		public float Radius { get { return InternalCalls.SphereColliderComponent_GetRadius(Entity.ID); } }
		public Vector3 Offset { get { Vector3 value; InternalCalls.SphereColliderComponent_GetOffset(Entity.ID, out value); return value; } }

		public ColliderMaterial Material
		{
			get { ColliderMaterial value; InternalCalls.SphereColliderComponent_GetMaterial(Entity.ID, out value); return value; }
			set { InternalCalls.SphereColliderComponent_SetMaterial(Entity.ID, ref value); }
		}
	}

	public class CapsuleColliderComponent : Component
	{
		public float Radius { get { return InternalCalls.CapsuleColliderComponent_GetRadius(Entity.ID); } }
		// Half the length of the cylinder part, as the component stores it.
		public float Height { get { return InternalCalls.CapsuleColliderComponent_GetHeight(Entity.ID); } }
		public Vector3 Offset { get { Vector3 value; InternalCalls.CapsuleColliderComponent_GetOffset(Entity.ID, out value); return value; } }

		public ColliderMaterial Material
		{
			get { ColliderMaterial value; InternalCalls.CapsuleColliderComponent_GetMaterial(Entity.ID, out value); return value; }
			set { InternalCalls.CapsuleColliderComponent_SetMaterial(Entity.ID, ref value); }
		}
	}

	public class MeshColliderComponent : Component
	{
		public static bool IsStaticMesh(ulong meshHandle) { return InternalCalls.MeshCollider_IsStaticMesh(meshHandle); }

		public bool IsMeshStatic { get { return InternalCalls.MeshColliderComponent_IsMeshStatic(Entity.ID); } }
		public bool IsColliderMesh(ulong meshHandle) { return InternalCalls.MeshColliderComponent_IsColliderMeshValid(Entity.ID, meshHandle); }

		// 0 when the collider has no known mesh.
		public ulong ColliderMesh
		{
			get { ulong handle = 0; InternalCalls.MeshColliderComponent_GetColliderMesh(Entity.ID, out handle); return handle; }
		}

		// Mesh shapes keep the surface they were made with; the component takes the new one.
		public ColliderMaterial Material
		{
			get { ColliderMaterial value; InternalCalls.MeshColliderComponent_GetMaterial(Entity.ID, out value); return value; }
			set { InternalCalls.MeshColliderComponent_SetMaterial(Entity.ID, ref value); }
		}
	}
}
