#include "Vorna/Physics/PhysicsSystem.h"

#include "Vorna/Asset/AssetManager.h"
#include "Vorna/Core/Log.h"
#include "Vorna/Physics/MeshColliderAsset.h"
#include "Vorna/Physics/PhysicsScene.h"
#include "Vorna/Scene/EntityTemplates.h"
#include "Vorna/Scene/PhysicsComponents.h"

#include <atomic>

namespace Vorna {

namespace {

PhysicsSystem::SceneFactory& GetSceneFactory()
{
	static PhysicsSystem::SceneFactory s_Factory;
	return s_Factory;
}

void WarnOnceAboutMissingBackEnd(Scene& scene)
{
	static std::atomic<bool> s_Warned = false;
	const size_t bodies = scene.GetRegistry().storage<RigidBodyComponent>().size();
	const size_t controllers = scene.GetRegistry().storage<CharacterControllerComponent>().size();
	if ((bodies == 0 && controllers == 0) || s_Warned.exchange(true))
		return;
	VN_CORE_WARN_TAG("Physics", "Jolt physics is not part of this build: the {} rigid bodies and {} character controllers of scene '{}' do not simulate",
		bodies, controllers, scene.GetName());
}

} // namespace

PhysicsSettings& PhysicsSystem::GetSettings()
{
	static PhysicsSettings s_Settings;
	return s_Settings;
}

Ref<PhysicsScene> PhysicsSystem::CreatePhysicsScene(const Ref<Scene>& scene)
{
	if (const SceneFactory& factory = GetSceneFactory())
		return factory(scene);
	WarnOnceAboutMissingBackEnd(*scene);
	return Ref<PhysicsScene>::Create();
}

void PhysicsSystem::SetSceneFactory(SceneFactory factory)
{
	GetSceneFactory() = std::move(factory);
}

Ref<MeshColliderAsset> PhysicsSystem::GetOrCreateColliderAsset(Entity entity, MeshColliderComponent& component)
{
	if (Ref<MeshColliderAsset> collider = AssetManager::GetAsset<MeshColliderAsset>(component.ColliderHandle))
		return collider;
	VN_CORE_WARN_TAG("Physics", "Mesh collider {} of entity '{}' is not available", component.ColliderHandle, entity.Name());
	return nullptr;
}

} // namespace Vorna
