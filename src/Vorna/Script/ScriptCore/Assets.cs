namespace Vorna
{
	// The engine objects a script field can reference, each by its 64-bit handle.

	[EditorAssignable]
	public class Prefab
	{
		public readonly ulong Handle;
		public Prefab(ulong handle) { Handle = handle; }
	}

	[EditorAssignable]
	public partial class Mesh
	{
		public readonly ulong Handle;
		public Mesh(ulong handle) { Handle = handle; }
	}

	[EditorAssignable]
	public partial class StaticMesh
	{
		public readonly ulong Handle;
		public StaticMesh(ulong handle) { Handle = handle; }
	}

	[EditorAssignable]
	public partial class Material
	{
		public readonly ulong Handle;
		public Material(ulong handle) { Handle = handle; }
	}

	[EditorAssignable]
	public partial class Texture2D
	{
		public readonly ulong Handle;
		public Texture2D(ulong handle) { Handle = handle; }
	}

	[EditorAssignable]
	public partial class Scene
	{
		public readonly ulong Handle;
		public Scene(ulong handle) { Handle = handle; }
	}
}
