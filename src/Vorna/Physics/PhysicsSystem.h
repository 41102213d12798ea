#pragma once

#include "Vorna/Core/Ref.h"

#include <glm/vec3.hpp>

#include <functional>

namespace Vorna {

class Entity;
class MeshColliderAsset;
class PhysicsScene;
class Scene;
struct MeshColliderComponent;

// Engine-wide physics settings.
struct PhysicsSettings
{
	glm::vec3 Gravity = { 0.0f, -9.81f, 0.0f }; // m/s², world space; the 2D world uses y
};

// The engine's entry to 3D physics. Jolt is not part of this build (no Debian package), so the
// physics scenes made here are bare worlds that simulate nothing; scenes say so when they hold
// bodies. Main thread.
class PhysicsSystem
{
public:
	using SceneFactory = std::function<Ref<PhysicsScene>(const Ref<Scene>&)>;

	static PhysicsSettings& GetSettings();

	// The physics world of a scene that starts to run: the installed factory's, else a bare
	// world, which warns once per process when the scene has rigid bodies or character controllers.
	static Ref<PhysicsScene> CreatePhysicsScene(const Ref<Scene>& scene);
	// Replaces the maker of physics worlds (the physics back end, or a test's); empty restores the bare world.
	static void SetSceneFactory(SceneFactory factory);

	// The collider asset named by the component's ColliderHandle, or null when the asset manager
	// cannot provide it; building a collider from the entity's mesh and cooking it come with the
	// physics back end.
	static Ref<MeshColliderAsset> GetOrCreateColliderAsset(Entity entity, MeshColliderComponent& component);
};

} // namespace Vorna
