#include "Vorna/Physics/PhysicsSystem.h"

#include "Vorna/Asset/AssetManager.h"
#include "Vorna/Core/Assert.h"
#include "Vorna/Core/Log.h"
#include "Vorna/Physics/Bullet/BulletAPI.h"
#include "Vorna/Physics/MeshColliderAsset.h"
#include "Vorna/Physics/MeshColliderCache.h"
#include "Vorna/Physics/PhysicsScene.h"
#include "Vorna/Project/Project.h"
#include "Vorna/Scene/EntityTemplates.h"
#include "Vorna/Scene/MeshComponents.h"
#include "Vorna/Scene/PhysicsComponents.h"

#include <atomic>

namespace Vorna {

namespace {
// Main thread only.
std::unique_ptr<PhysicsAPI> s_PhysicsAPI;
PhysicsSystem::BackendFactory s_BackendFactory;
PhysicsSystem::SceneFactory s_SceneFactory;
PhysicsSettings s_PhysicsSettings;
MeshColliderCache s_PhysicsMeshCache;

void WarnOnceAboutMissingBackEnd(Scene& scene)
{
	static std::atomic<bool> s_Warned = false;
	const size_t bodies = scene.GetRegistry().storage<RigidBodyComponent>().size();
	const size_t controllers = scene.GetRegistry().storage<CharacterControllerComponent>().size();
	if ((bodies == 0 && controllers == 0) || s_Warned.exchange(true))
		return;
	VN_CORE_WARN_TAG("Physics", "3D physics is not initialised: the {} rigid bodies and {} character controllers of scene '{}' do not simulate",
		bodies, controllers, scene.GetName());
}
} // namespace

void PhysicsSystem::Init()
{
	VN_CORE_VERIFY(!s_PhysicsAPI, "Physics is already initialised");
	if (PhysicsAPI::Current() != PhysicsAPIType::Bullet)
	{
		VN_CORE_ERROR_TAG("Physics", "Unknown PhysicsAPI");
		return;
	}
	s_PhysicsAPI = s_BackendFactory ? s_BackendFactory() : std::make_unique<BulletAPI>();
	if (s_PhysicsAPI)
		s_PhysicsAPI->Init();
	s_PhysicsMeshCache.Init();
}

void PhysicsSystem::Shutdown()
{
	s_PhysicsMeshCache.Clear();
	if (!s_PhysicsAPI)
		return;
	s_PhysicsAPI->Shutdown();
	s_PhysicsAPI.reset();
}

MeshColliderCache& PhysicsSystem::GetMeshCache()
{
	return s_PhysicsMeshCache;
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
	if (s_PhysicsAPI)
	{
		if (Ref<PhysicsScene> world = s_PhysicsAPI->CreateScene(scene))
			return world;
	}
	WarnOnceAboutMissingBackEnd(*scene);
	return Ref<PhysicsScene>::Create();
}

void PhysicsSystem::SetSceneFactory(SceneFactory factory)
{
	s_SceneFactory = std::move(factory);
}

const std::string& PhysicsSystem::GetLastErrorMessage()
{
	static const std::string s_None;
	return s_PhysicsAPI ? s_PhysicsAPI->GetLastErrorMessage() : s_None;
}

Ref<MeshColliderAsset> PhysicsSystem::GetOrCreateColliderAsset(Entity entity, MeshColliderComponent& component)
{
	if (Ref<MeshColliderAsset> collider = AssetManager::GetAsset<MeshColliderAsset>(component.ColliderHandle))
		return collider;

	// A collider made from the entity's own mesh, kept in memory only, which needs an asset manager.
	if (!Project::GetAssetManager())
		return nullptr;
	constexpr ColliderMaterial OnDemandMaterial{ 0.5f, 0.15f };
	if (const SubmeshComponent* submesh = entity.TryGetComponent<SubmeshComponent>())
	{
		component.ColliderHandle = AssetManager::AddMemoryOnlyAsset(Ref<MeshColliderAsset>::Create(submesh->Mesh, OnDemandMaterial));
		component.SubmeshIndex = submesh->SubmeshIndex;
	}
	else if (const StaticMeshComponent* staticMesh = entity.TryGetComponent<StaticMeshComponent>())
	{
		component.ColliderHandle = AssetManager::AddMemoryOnlyAsset(Ref<MeshColliderAsset>::Create(staticMesh->StaticMesh, OnDemandMaterial));
	}
	else
	{
		return nullptr;
	}
	return AssetManager::GetAsset<MeshColliderAsset>(component.ColliderHandle);
}

} // namespace Vorna
