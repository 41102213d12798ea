namespace Vorna
{
	// A component of an entity, as scripts reach it; its data stays on the native side.
	public abstract class Component
	{
		public Entity Entity { get; internal set; }
	}

	public class TransformComponent : Component { }
	public class TagComponent : Component { }
	public class MeshComponent : Component { }
	public class StaticMeshComponent : Component { }
	public class AnimationComponent : Component { }
	public class RobotControllerComponent : Component { }
	public class ScriptComponent : Component { }
	public class CameraComponent : Component { }
	public class DirectionalLightComponent : Component { }
	public class PointLightComponent : Component { }
	public class SpotLightComponent : Component { }
	public class SkyLightComponent : Component { }
	public class TileRendererComponent : Component { }
	public class SpriteRendererComponent : Component { }
	public class BoxCollider2DComponent : Component { }
	public class TextComponent : Component { }
	public class TaskComponent : Component { }
	public class MujocoSceneComponent : Component { }
	public class AudioListenerComponent : Component { }
	public class AudioComponent : Component { }
}
