// Stands in for a damaged install of the core assembly. Compiled twice: with NO_MESH it lacks
// Vorna.MeshComponent (but has Vorna.SubmeshComponent); with NO_TAG_AUDIO it lacks
// Vorna.TagComponent and Vorna.AudioComponent.
namespace Vorna
{
	public class TransformComponent { }
#if !NO_TAG_AUDIO
	public class TagComponent { }
	public class AudioComponent { }
#endif
#if NO_MESH
	public class SubmeshComponent { }
#else
	public class MeshComponent { }
#endif
	public class StaticMeshComponent { }
}
