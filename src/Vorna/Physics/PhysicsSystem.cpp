#include "Vorna/Physics/PhysicsSystem.h"

#include "Vorna/Asset/AssetManager.h"
#include "Vorna/Core/Assert.h"
#include "Vorna/Core/Log.h"
#include "Vorna/Physics/MeshColliderAsset.h"
#include "Vorna/Physics/PhysicsScene.h"
#include "Vorna/Scene/EntityTemplates.h"
#include "Vorna/Scene/PhysicsComponents.h"

#include <atomic>

namespace Vorna {

namespace {
// Main thread only.
std::unique_ptr<PhysicsAPI> s_PhysicsAPI;
PhysicsSystem::BackendFactory s_BackendFactory;
PhysicsSystem::SceneFactory s_SceneFactory;
PhysicsSettings s_PhysicsSettings;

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

void PhysicsSystem::Init()
{
	VN_CORE_VERIFY(!s_PhysicsAPI, "Physics is already initialised");
	if (PhysicsAPI::Current() != PhysicsAPIType::Jolt)
	{
		VN_CORE_ERROR_TAG("Physics", "Unknown PhysicsAPI");
		return;
	}
	if (!s_BackendFactory)
	{
		VN_CORE_WARN_TAG("Physics", "No physics back end is available; scenes run without 3D physics");
		return;
	}
	s_PhysicsAPI = s_BackendFactory();
	if (s_PhysicsAPI)
		s_PhysicsAPI->Init();
}

void PhysicsSystem::Shutdown()
{
	if (!s_PhysicsAPI)
		return;
	s_PhysicsAPI->Shutdown();
	s_PhysicsAPI.reset();
}

PhysicsAPI* PhysicsSystem::GetPhysicsAPI()
{
	return s_PhysicsAPI.get();
}

PhysicsSettings& PhysicsSystem::GetSettings()
{
	return s_PhysicsSettings;
}

void PhysicsSystem::SetBackendFactory(BackendFactory factory)
{
	s_BackendFactory = std::move(factory);
}

Ref<PhysicsScene> PhysicsSystem::CreatePhysicsScene(const Ref<Scene>& scene)
{
	if (s_SceneFactory)
		return s_SceneFactory(scene);
	WarnOnceAboutMissingBackEnd(*scene);
	return Ref<PhysicsScene>::Create();
}

void PhysicsSystem::SetSceneFactory(SceneFactory factory)
{
	s_SceneFactory = std::move(factory);
}

Ref<MeshColliderAsset> PhysicsSystem::GetOrCreateColliderAsset(Entity entity, MeshColliderComponent& component)
{
	if (Ref<MeshColliderAsset> collider = AssetManager::GetAsset<MeshColliderAsset>(component.ColliderHandle))
		return collider;
	VN_CORE_WARN_TAG("Physics", "Mesh collider {} of entity '{}' is not available", component.ColliderHandle, entity.Name());
	return nullptr;
}

} // namespace Vorna
