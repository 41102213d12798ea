using Tessel.Managed;
using Vorna;

namespace Bench
{
	// A loop of one real internal call, Entity_HasComponent, with the type looked up once.
	public static class EntityCalls
	{
		public static int HasTransformLoop(ulong entityID, int times)
		{
			NativeType transform = NativeType.Of(typeof(TransformComponent));
			int found = 0;
			for (int i = 0; i < times; ++i)
				if (InternalCalls.Entity_HasComponent(entityID, transform))
					++found;
			return found;
		}
	}

	// Loops of two engine-service calls: a key query and a queued debug line.
	public static class ServiceCalls
	{
		public static int IsKeyDownLoop(int key, int times)
		{
			int down = 0;
			for (int i = 0; i < times; ++i)
				if (InternalCalls.Input_IsKeyDown(key))
					++down;
			return down;
		}

		public static void DrawLineLoop(int times)
		{
			Vector3 start = new Vector3(0.0f, 0.0f, 0.0f);
			Vector3 end = new Vector3(1.0f, 2.0f, 3.0f);
			Vector4 color = new Vector4(1.0f, 0.0f, 0.0f, 1.0f);
			for (int i = 0; i < times; ++i)
				InternalCalls.DebugRenderer_DrawLine(ref start, ref end, ref color);
		}
	}

	// Loops of a component setter and a camera projection on one entity.
	public static class ComponentCalls
	{
		public static void SpotIntensityLoop(ulong entityID, int times)
		{
			for (int i = 0; i < times; ++i)
				InternalCalls.SpotLightComponent_SetIntensity(entityID, (float)i);
		}

		public static float ToScreenSpaceLoop(ulong entityID, int times)
		{
			Vector3 point = new Vector3(0.0f, 0.0f, 0.0f);
			Vector2 screen;
			float sum = 0.0f;
			for (int i = 0; i < times; ++i)
			{
				InternalCalls.CameraComponent_ToScreenSpace(entityID, ref point, out screen);
				sum += screen.X;
			}
			return sum;
		}
	}

	// Loops of a static mesh slot read and a named material float write.
	public static class MeshCalls
	{
		public static int GetMaterialLoop(ulong entityID, int slot, int times)
		{
			int found = 0;
			ulong material;
			for (int i = 0; i < times; ++i)
				if (InternalCalls.StaticMeshComponent_GetMaterial(entityID, slot, out material))
					++found;
			return found;
		}

		public static void SetFloatLoop(ulong entityID, ulong mesh, ulong material, int times)
		{
			NativeString name = NativeString.New("u_MaterialUniforms.Roughness");
			for (int i = 0; i < times; ++i)
				InternalCalls.Material_SetFloat(entityID, mesh, material, name, 0.5f);
			name.Free();
		}
	}
}
