#pragma once

#include "Vorna/Core/Ref.h"
#include "Vorna/Physics/PhysicsAPI.h"
#include "Vorna/Physics/PhysicsSettings.h"

#include <functional>
#include <memory>
#include <string>

namespace Vorna {

class Entity;
class MeshColliderAsset;
class MeshColliderCache;
class PhysicsScene;
class Scene;
struct MeshColliderComponent;

// The single entry to 3D physics: owns the back end (Bullet) while a project is active, the
// physics settings of the project, and makes the physics world of every scene that starts to run.
// Without a back end those worlds are bare ones that simulate nothing; scenes say so when they
// hold bodies. Main thread.
class PhysicsSystem
{
public:
	using BackendFactory = std::function<std::unique_ptr<PhysicsAPI>()>;
	using SceneFactory = std::function<Ref<PhysicsScene>(const Ref<Scene>&)>;

	// Creates and initialises the back end chosen by PhysicsAPI::Current() (the installed factory's
	// when there is one). A choice without a back end logs "Unknown PhysicsAPI" and leaves physics
	// without one. Calling it again before Shutdown is a broken invariant.
	static void Init();
	// Shuts the back end down and deletes it; does nothing when there is none.
	static void Shutdown();

	// The running back end; null before Init, after Shutdown and when none could be created.
	static PhysicsAPI* GetPhysicsAPI();
	// The settings every new physics world is made with; the project file fills them.
	static PhysicsSettings& GetSettings();

	// Replaces how the back end is made (tests); empty restores Bullet. Main thread, while
	// physics is not initialised.
	static void SetBackendFactory(BackendFactory factory);

	// The physics world of a scene that starts to run: the installed scene factory's, else the back
	// end's, else a bare world, which warns once per process when the scene has rigid bodies or
	// character controllers.
	static Ref<PhysicsScene> CreatePhysicsScene(const Ref<Scene>& scene);
	// Replaces the maker of physics worlds (the physics back end, or a test's); empty restores the bare world.
	static void SetSceneFactory(SceneFactory factory);

	// The cooked mesh colliders of this run; initialised by Init, cleared by Shutdown.
	static MeshColliderCache& GetMeshCache();

	// The last problem the back end reported; empty without a back end.
	static const std::string& GetLastErrorMessage();

	// The collider asset named by the component's ColliderHandle; when it names none, a memory-only
	// collider over the entity's submesh or static mesh (friction 0.5, restitution 0.15) whose
	// handle the component then holds. Null when the entity has no mesh either.
	static Ref<MeshColliderAsset> GetOrCreateColliderAsset(Entity entity, MeshColliderComponent& component);
};

} // namespace Vorna
