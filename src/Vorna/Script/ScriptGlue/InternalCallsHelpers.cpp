#include "Vorna/Script/ScriptGlue/InternalCallsHelpers.h"

#include "Vorna/Asset/AssetManager.h"
#include "Vorna/Core/Log.h"
#include "Vorna/Physics/Mujoco/MujocoSceneInstance.h"
#include "Vorna/Physics/PhysicsScene.h"
#include "Vorna/Renderer/MaterialAsset.h"
#include "Vorna/Renderer/MaterialTable.h"
#include "Vorna/Renderer/Mesh.h"
#include "Vorna/Renderer/StaticMesh.h"
#include "Vorna/Scene/Components.h"
#include "Vorna/Scene/EntityTemplates.h"
#include "Vorna/Scene/MeshComponents.h"
#include "Vorna/Scene/MujocoComponents.h"
#include "Vorna/Scene/PhysicsComponents.h"
#include "Vorna/Scene/Scene.h"
#include "Vorna/Script/ScriptEngine.h"

#include <set>
#include <utility>

namespace Vorna::InternalCallsHelpers {

namespace {

// A reference held for the whole look-up, so a scene replaced meanwhile stays alive.
Ref<Scene> CurrentScene()
{
	return ScriptEngine::GetInstance().GetSceneContext();
}

Ref<PhysicsScene> PlayingPhysicsScene(const Ref<Scene>& scene)
{
	return scene && scene->IsPlaying() ? scene->GetPhysicsScene() : nullptr;
}

struct ReportedCallErrors
{
	std::mutex Mutex;
	std::set<std::pair<std::string, uint64_t>, std::less<>> Reported; // guarded by Mutex
};

ReportedCallErrors& GetReportedCallErrors()
{
	static ReportedCallErrors s_Errors;
	return s_Errors;
}

// The table the material must belong to: the entity's mesh component's, or the mesh asset's own.
Ref<MaterialTable> FindMaterialTable(const char* functionName, uint64_t entityID, UUID meshHandle)
{
	if (entityID != 0)
	{
		Entity entity = ResolveEntity(functionName, entityID);
		if (!entity)
			return nullptr;
		if (const SubmeshComponent* submesh = entity.TryGetComponent<SubmeshComponent>())
			return submesh->MaterialTable;
		if (const StaticMeshComponent* staticMesh = entity.TryGetComponent<StaticMeshComponent>())
			return staticMesh->MaterialTable;
		return nullptr;
	}
	// By the asset's type: a handle of any other type names no table.
	const Ref<Asset> asset = AssetManager::GetAsset<Asset>(meshHandle);
	if (!asset)
		return nullptr;
	if (const Mesh* mesh = dynamic_cast<const Mesh*>(asset.Raw()))
		return mesh->GetMaterials();
	if (const StaticMesh* staticMesh = dynamic_cast<const StaticMesh*>(asset.Raw()))
		return staticMesh->GetMaterials();
	return nullptr;
}

// Every live MuJoCo instance of the scene, the last added root first.
template<typename Visit>
void ForEachMujocoInstance(Scene& scene, Visit&& visit)
{
	for (ECS::EntityHandle handle : scene.GetRegistry().view<MujocoSceneComponent>())
	{
		const Ref<MujocoSceneInstance>& instance = scene.GetRegistry().get<MujocoSceneComponent>(handle).Instance;
		if (instance)
			visit(*instance);
	}
}

template<typename Collider>
bool SyncMujocoProxy(const Ref<Scene>& scene, Entity entity)
{
	if (!entity.HasComponent<Collider>())
		return false;
	ForEachMujocoInstance(*scene, [&](MujocoSceneInstance& instance) { instance.SyncProxy(scene, entity); });
	return true;
}

void TeleportRigidBody(const Ref<Scene>& scene, Entity entity, const Ref<PhysicsBody>& body)
{
	const TransformComponent world = scene->GetWorldSpaceTransform(entity);
	switch (entity.GetComponent<RigidBodyComponent>().BodyType)
	{
		case EBodyType::Static:
			body->SetTranslation(world.Translation);
			body->SetRotation(world.GetRotation());
			break;
		case EBodyType::Dynamic:
		case EBodyType::Kinematic:
			if (const Ref<PhysicsScene> physicsScene = GetPhysicsScene())
				physicsScene->Teleport(entity, world.Translation, world.GetRotation(), true);
			break;
	}
}

} // namespace

Entity GetEntity(uint64_t entityID)
{
	const Ref<Scene> scene = CurrentScene();
	return scene ? scene->TryGetEntityWithUUID(UUID(entityID)) : Entity();
}

Ref<PhysicsScene> GetPhysicsScene()
{
	return PlayingPhysicsScene(CurrentScene());
}

Ref<PhysicsBody> GetRigidBody(uint64_t entityID)
{
	const Ref<PhysicsScene> physicsScene = GetPhysicsScene();
	return physicsScene ? physicsScene->GetBodyByEntityID(UUID(entityID)) : nullptr;
}

Ref<CharacterController> GetCharacterController(uint64_t entityID)
{
	const Ref<PhysicsScene> physicsScene = GetPhysicsScene();
	return physicsScene ? physicsScene->GetCharacterControllerByEntityID(UUID(entityID)) : nullptr;
}

Ref<CharacterController> GetPhysicsController(Entity entity)
{
	const Ref<Scene> scene = CurrentScene();
	if (!scene || !entity)
		return nullptr;
	const Ref<PhysicsScene> physicsScene = scene->GetPhysicsScene();
	return physicsScene ? physicsScene->GetCharacterControllerByEntityID(entity.GetUUID()) : nullptr;
}

Ref<MaterialAsset> GetMaterialAsset(const char* functionName, uint64_t entityID, UUID meshHandle, UUID materialHandle)
{
	if (!AssetManager::IsAssetHandleValid(meshHandle))
		return AssetManager::GetAsset<MaterialAsset>(materialHandle);

	const Ref<MaterialTable> table = FindMaterialTable(functionName, entityID, meshHandle);
	if (!table || table->GetMaterialCount() == 0)
		return nullptr;
	for (const auto& [slot, material] : table->GetMaterials())
	{
		if (material == materialHandle)
			return AssetManager::GetAsset<MaterialAsset>(material);
	}
	return nullptr;
}

void TeleportPhysicsBody(Entity& entity)
{
	// A script may hold an entity of a scene that has stopped; its simulation is gone with it.
	if (!entity.GetScene())
		return;
	const Ref<Scene> scene = Scene::GetScene(entity.GetSceneUUID());
	if (!scene || !entity)
		return;

	if (entity.HasComponent<RigidBodyComponent>())
	{
		if (const Ref<PhysicsBody> body = GetRigidBody(entity.GetUUID()))
			TeleportRigidBody(scene, entity, body);
		return;
	}
	if (entity.HasComponent<CharacterControllerComponent>())
	{
		if (const Ref<CharacterController> controller = GetCharacterController(entity.GetUUID()))
		{
			const TransformComponent world = scene->GetWorldSpaceTransform(entity);
			controller->SetTranslation(world.Translation);
			controller->SetRotation(world.GetRotation());
		}
		return;
	}
	if (const MujocoBodyComponent* body = entity.TryGetComponent<MujocoBodyComponent>())
	{
		ForEachMujocoInstance(*scene, [&](MujocoSceneInstance& instance) { instance.SyncBody(scene, entity, *body); });
		return;
	}
	SyncMujocoProxy<MujocoBoxColliderComponent>(scene, entity) || SyncMujocoProxy<MujocoSphereColliderComponent>(scene, entity)
		|| SyncMujocoProxy<MujocoCapsuleColliderComponent>(scene, entity) || SyncMujocoProxy<MujocoCylinderColliderComponent>(scene, entity)
		|| SyncMujocoProxy<MujocoMeshColliderComponent>(scene, entity);
}

void ReportCallError(std::string_view call, uint64_t entityID, std::string_view problem)
{
	ReportedCallErrors& errors = GetReportedCallErrors();
	{
		std::lock_guard lock(errors.Mutex);
		if (!errors.Reported.emplace(std::string(call), entityID).second)
			return;
	}
	if (entityID != 0)
		VN_CORE_ERROR_TAG("Scripting", "{} (entity {}): {}; the call answers its default", call, entityID, problem);
	else
		VN_CORE_ERROR_TAG("Scripting", "{}: {}; the call answers its default", call, problem);
}

Entity ResolveEntity(std::string_view call, uint64_t entityID)
{
	const Ref<Scene> scene = CurrentScene();
	if (!scene)
	{
		ReportCallError(call, entityID, "no scene is running");
		return {};
	}
	Entity entity = scene->TryGetEntityWithUUID(UUID(entityID));
	if (!entity)
		ReportCallError(call, entityID, "no entity with this ID in the current scene");
	return entity;
}

void ResetReportedCallErrors()
{
	ReportedCallErrors& errors = GetReportedCallErrors();
	std::lock_guard lock(errors.Mutex);
	errors.Reported.clear();
}

} // namespace Vorna::InternalCallsHelpers
