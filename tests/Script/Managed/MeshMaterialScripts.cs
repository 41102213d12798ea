using System;
using Vorna;

namespace CallTests
{
	// Mesh, static mesh, material and texture calls made the way a game script makes them, through the
	// core assembly's wrappers. The native test sets up the assets and reads the results.
	public static class MeshMaterialScripts
	{
		// Makes a 2 x 2 texture and fills it with the four colours of the pixel table; its handle, or 0
		// when the size did not read back as 2 x 2.
		public static ulong MakeTableTexture()
		{
			Texture2D texture = Texture2D.Create(2, 2);
			if (texture == null || texture.Handle == 0 || texture.Width != 2 || texture.Height != 2)
				return 0;
			texture.SetData(new Vector4[] {
				new Vector4(1, 0, 0, 1), new Vector4(0, 0.5f, 0, 1), new Vector4(0, 0, 0, 0), new Vector4(1, 1, 1, 1) });
			return texture.Handle;
		}

		public static void WriteOnePixel(ulong handle, float r, float g)
		{
			new Texture2D(handle).SetData(new Vector4[] { new Vector4(r, g, 0, 1) });
		}

		public static void WriteThreeWhitePixels(ulong handle)
		{
			new Texture2D(handle).SetData(new Vector4[] { new Vector4(1, 1, 1, 1), new Vector4(1, 1, 1, 1), new Vector4(1, 1, 1, 1) });
		}

		public static bool CreateRefused(uint width, uint height) { return Texture2D.Create(width, height) == null; }

		// The static mesh's slot count, or the handle of the slot (0 for none).
		public static uint MeshMaterialCount(ulong mesh) { return new StaticMesh(mesh).MaterialCount; }

		public static ulong MeshSlot(ulong mesh, int index)
		{
			Material material = new StaticMesh(mesh).GetMaterial(index);
			return material != null ? material.Handle : 0;
		}

		public static ulong ComponentSlot(ulong id, int index)
		{
			Material material = new Entity(id).GetComponent<StaticMeshComponent>().GetMaterial(index);
			return material != null ? material.Handle : 0;
		}

		public static bool ComponentHasSlot(ulong id, int index) { return new Entity(id).GetComponent<StaticMeshComponent>().HasMaterial(index); }

		public static void SetComponentSlot(ulong id, int index, ulong material)
		{
			new Entity(id).GetComponent<StaticMeshComponent>().SetMaterial(index, new Material(material));
		}

		// Clears the mesh, reads it back (true when it is still there), then puts `mesh` back.
		public static bool ClearMeshAndRead(ulong id, ulong mesh)
		{
			StaticMeshComponent component = new Entity(id).GetComponent<StaticMeshComponent>();
			component.Mesh = null;
			bool stillThere = component.Mesh != null;
			component.Mesh = new StaticMesh(mesh);
			return stillThere;
		}

		// Edits the material in the entity's slot: albedo, metalness, roughness, emission, then the named
		// float, vec4 and texture; and tries a float into the vec3 `vec3Uniform`.
		public static void EditSlotMaterial(ulong id, int slot, ulong texture, string floatUniform, string vec4Uniform, string vec3Uniform, string textureUniform)
		{
			Material material = new Entity(id).GetComponent<StaticMeshComponent>().GetMaterial(slot);
			material.AlbedoColor = new Vector3(0.5f, 0.25f, 1.0f);
			material.Metalness = 0.75f;
			material.Roughness = 0.125f;
			material.Emission = 4.0f;
			material.Set(floatUniform, 3.0f);
			material.Set(vec4Uniform, new Vector4(0.1f, 0.2f, 0.3f, 0.4f));
			material.Set(vec3Uniform, 9.0f);
			material.Set(textureUniform, new Texture2D(texture));
		}

		// Takes the slot's material, then puts `other` in the slot: the material held from before is no
		// longer among the entity's and is not found (its roughness answers 0).
		public static float RoughnessAfterSlotSwap(ulong id, int slot, ulong other)
		{
			StaticMeshComponent component = new Entity(id).GetComponent<StaticMeshComponent>();
			Material held = component.GetMaterial(slot);
			component.SetMaterial(slot, new Material(other));
			return held.Roughness;
		}
	}
}
