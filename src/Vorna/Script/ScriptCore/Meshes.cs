using System;
using System.Runtime.InteropServices;
using Tessel.Managed;

namespace Vorna
{
	// How a texture's sampler addresses texels outside 0 to 1.
	public enum TextureWrap : int { None = 0, Clamp = 1, Repeat = 2 }

	// How a texture's sampler filters: Linear and Smooth blend, None and Nearest take the nearest texel.
	public enum TextureFilter : int { None = 0, Linear = 1, Nearest = 2, Smooth = 3 }

	// The entity's submesh: which mesh it shows, its materials (its own slot overrides over the mesh's)
	// and whether it is drawn.
	public partial class MeshComponent
	{
		// Null while the mesh handle names no loadable mesh.
		public Mesh Mesh
		{
			get { ulong handle; return InternalCalls.MeshComponent_GetMesh(Entity.ID, out handle) ? new Mesh(handle) : null; }
			set { InternalCalls.MeshComponent_SetMesh(Entity.ID, value != null ? value.Handle : 0); }
		}

		public bool Visible
		{
			get { return InternalCalls.MeshComponent_GetVisible(Entity.ID); }
			set { InternalCalls.MeshComponent_SetVisible(Entity.ID, value); }
		}

		public bool IsRigged { get { return InternalCalls.MeshComponent_GetIsRigged(Entity.ID); } }

		public bool HasMaterial(int index) { return InternalCalls.MeshComponent_HasMaterial(Entity.ID, index); }

		// The slot's material as this entity uses it; null when neither table holds the slot.
		public Material GetMaterial(int index)
		{
			ulong handle;
			if (!InternalCalls.MeshComponent_GetMaterial(Entity.ID, index, out handle))
				return null;
			ulong mesh;
			InternalCalls.MeshComponent_GetMesh(Entity.ID, out mesh);
			return new Material(Entity.ID, mesh, handle);
		}
	}

	// The entity's whole static mesh: which mesh it shows, its materials and whether it is drawn.
	public partial class StaticMeshComponent
	{
		// Null while the mesh handle names no loadable static mesh. Setting keeps the slot overrides.
		public StaticMesh Mesh
		{
			get { ulong handle; return InternalCalls.StaticMeshComponent_GetMesh(Entity.ID, out handle) ? new StaticMesh(handle) : null; }
			set { InternalCalls.StaticMeshComponent_SetMesh(Entity.ID, value != null ? value.Handle : 0); }
		}

		public bool Visible
		{
			get { return InternalCalls.StaticMeshComponent_GetVisible(Entity.ID); }
			set { InternalCalls.StaticMeshComponent_SetVisible(Entity.ID, value ? 1u : 0u); }
		}

		public bool HasMaterial(int index) { return InternalCalls.StaticMeshComponent_HasMaterial(Entity.ID, index); }

		public Material GetMaterial(int index)
		{
			ulong handle;
			if (!InternalCalls.StaticMeshComponent_GetMaterial(Entity.ID, index, out handle))
				return null;
			ulong mesh;
			InternalCalls.StaticMeshComponent_GetMesh(Entity.ID, out mesh);
			return new Material(Entity.ID, mesh, handle);
		}

		// Only a slot below the component's own slot count is set; null stores no material.
		public void SetMaterial(int index, Material material)
		{
			InternalCalls.StaticMeshComponent_SetMaterial(Entity.ID, index, material != null ? material.Handle : 0);
		}
	}

	public partial class Mesh
	{
		public int MaterialCount { get { return InternalCalls.Mesh_GetMaterialCount(Handle); } }

		public Material GetMaterial(int index)
		{
			ulong handle;
			return InternalCalls.Mesh_GetMaterialByIndex(Handle, index, out handle) ? new Material(0, Handle, handle) : null;
		}
	}

	public partial class StaticMesh
	{
		public uint MaterialCount { get { return InternalCalls.StaticMesh_GetMaterialCount(Handle); } }

		public Material GetMaterial(int index)
		{
			ulong handle;
			return InternalCalls.StaticMesh_GetMaterialByIndex(Handle, index, out handle) ? new Material(0, Handle, handle) : null;
		}
	}

	// A material asset, reached directly by its handle or as one of an entity's or a mesh's materials
	// (then only while it is still among them). Getters answer (1, 0, 1) and 0 when it is not found.
	public partial class Material
	{
		internal readonly ulong EntityID;
		internal readonly ulong MeshHandle;

		internal Material(ulong entityID, ulong meshHandle, ulong handle)
		{
			EntityID = entityID;
			MeshHandle = meshHandle;
			Handle = handle;
		}

		public Vector3 AlbedoColor
		{
			get { Vector3 value; InternalCalls.Material_GetAlbedoColor(EntityID, MeshHandle, Handle, out value); return value; }
			set { InternalCalls.Material_SetAlbedoColor(EntityID, MeshHandle, Handle, ref value); }
		}

		public float Metalness
		{
			get { return InternalCalls.Material_GetMetalness(EntityID, MeshHandle, Handle); }
			set { InternalCalls.Material_SetMetalness(EntityID, MeshHandle, Handle, value); }
		}

		public float Roughness
		{
			get { return InternalCalls.Material_GetRoughness(EntityID, MeshHandle, Handle); }
			set { InternalCalls.Material_SetRoughness(EntityID, MeshHandle, Handle, value); }
		}

		public float Emission
		{
			get { return InternalCalls.Material_GetEmission(EntityID, MeshHandle, Handle); }
			set { InternalCalls.Material_SetEmission(EntityID, MeshHandle, Handle, value); }
		}

		// The named uniform must be declared as a float (a vec3, a vec4 for the others); another type is
		// refused.
		public void Set(string uniform, float value)
		{
			NativeString name = NativeString.New(uniform ?? "");
			InternalCalls.Material_SetFloat(EntityID, MeshHandle, Handle, name, value);
			name.Free();
		}

		public void Set(string uniform, Vector3 value)
		{
			NativeString name = NativeString.New(uniform ?? "");
			InternalCalls.Material_SetVector3(EntityID, MeshHandle, Handle, name, ref value);
			name.Free();
		}

		public void Set(string uniform, Vector4 value)
		{
			NativeString name = NativeString.New(uniform ?? "");
			InternalCalls.Material_SetVector4(EntityID, MeshHandle, Handle, name, ref value);
			name.Free();
		}

		public void Set(string uniform, Texture2D texture)
		{
			NativeString name = NativeString.New(uniform ?? "");
			InternalCalls.Material_SetTexture(EntityID, MeshHandle, Handle, name, texture != null ? texture.Handle : 0);
			name.Free();
		}
	}

	// A 2D texture asset; Create makes an RGBA8 one with mips that lives in memory only.
	public partial class Texture2D
	{
		// Null for a side outside 1 to 65535.
		public static Texture2D Create(uint width, uint height, TextureWrap wrap = TextureWrap.Repeat, TextureFilter filter = TextureFilter.Linear)
		{
			ulong handle;
			return InternalCalls.Texture2D_Create(width, height, (int)wrap, (int)filter, out handle) ? new Texture2D(handle) : null;
		}

		public uint Width { get { uint width = 0, height = 0; InternalCalls.Texture2D_GetSize(Handle, out width, out height); return width; } }
		public uint Height { get { uint width = 0, height = 0; InternalCalls.Texture2D_GetSize(Handle, out width, out height); return height; } }

		// One colour (R, G, B, A in 0 to 1) a pixel, row by row; extra colours are ignored and missing
		// ones leave their pixels as they were.
		public void SetData(Vector4[] colors)
		{
			if (colors == null || colors.Length == 0)
			{
				InternalCalls.Texture2D_SetData(Handle, new NativeArray());
				return;
			}
			GCHandle pin = GCHandle.Alloc(colors, GCHandleType.Pinned);
			try
			{
				InternalCalls.Texture2D_SetData(Handle, new NativeArray { Elements = pin.AddrOfPinnedObject(), Length = colors.Length });
			}
			finally
			{
				pin.Free();
			}
		}
	}
}
