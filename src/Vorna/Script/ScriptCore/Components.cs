namespace Vorna
{
	// A component of an entity, as scripts reach it; its data stays on the native side.
	public abstract class Component
	{
		public Entity Entity { get; internal set; }
	}

	public partial class TransformComponent : Component { }
	public partial class TagComponent : Component { }
	public partial class MeshComponent : Component { }
	public partial class StaticMeshComponent : Component { }
	public partial class AnimationComponent : Component { }
	public partial class RobotControllerComponent : Component { }
	public partial class ScriptComponent : Component { }
	public partial class CameraComponent : Component { }
	public partial class DirectionalLightComponent : Component { }
	public partial class PointLightComponent : Component { }
	public partial class SpotLightComponent : Component { }
	public partial class SkyLightComponent : Component { }
	public partial class TileRendererComponent : Component { }
	public partial class SpriteRendererComponent : Component { }
	public partial class BoxCollider2DComponent : Component { }
	public partial class TextComponent : Component { }
	public partial class TaskComponent : Component { }
	public partial class MujocoSceneComponent : Component { }
	public partial class AudioListenerComponent : Component { }
	public partial class AudioComponent : Component { }
}
