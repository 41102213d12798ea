#include "Vorna/Scene/Prefab.h"

#include "Vorna/Asset/AssetManager.h"
#include "Vorna/Asset/AssetManager/EditorAssetManager.h"
#include "Vorna/Asset/PrefabSerializer.h"
#include "Vorna/Core/Assert.h"
#include "Vorna/Core/Log.h"
#include "Vorna/Editor/EditorApplicationSettings.h"
#include "Vorna/Project/Project.h"
#include "Vorna/Scene/ComponentCopy.h"
#include "Vorna/Scene/ComponentTypeList.h"
#include "Vorna/Scene/Components.h"
#include "Vorna/Scene/EntityTemplates.h"
#include "Vorna/Scene/PhysicsComponents.h"
#include "Vorna/Scene/Scene.h"
#include "Vorna/Scene/ScriptComponent.h"

#include <glm/vec3.hpp>

#include <optional>
#include <vector>

namespace Vorna {

namespace {

// The catalogue without the prefab link, which each copy gets by rule, then the bodies, whose
// construction hooks want the colliders in place.
using CopiedTypes = TypeRegistry::InvocationExclude<PrefabComponent>;

// The mean X and Z (Y 0) of the valid entities' local translations; nullopt when none is valid.
std::optional<glm::vec3> MeanGroundPosition(std::span<Entity> entities)
{
	float sumX = 0.0f;
	float sumZ = 0.0f;
	int count = 0;
	for (Entity entity : entities)
	{
		if (!entity)
			continue;
		const glm::vec3& translation = entity.GetComponent<TransformComponent>().Translation;
		sumX += translation.x;
		sumZ += translation.z;
		++count;
	}
	if (count == 0)
		return std::nullopt;
	return glm::vec3(sumX / float(count), 0.0f, sumZ / float(count));
}

} // namespace

Prefab::Prefab() : m_Scene(Scene::CreateEmpty())
{
}

Prefab::~Prefab() = default;

bool Prefab::Create(Entity entity, bool serialize)
{
	Entity entities[] = { entity };
	return Create(std::span<Entity>(entities), serialize);
}

bool Prefab::Create(std::span<Entity> entities, bool serialize)
{
	if (!MeanGroundPosition(entities))
	{
		VN_CORE_ERROR_TAG("Prefab", "Prefab {}: no valid entity to make it from; nothing changed", Handle);
		return false;
	}
	m_Scene = Scene::CreateEmpty();
	m_RootEntity = CreatePrefabFromEntities(entities);
	// Skinned meshes of the copies follow the copies' own bones.
	m_Scene->BuildBoneEntityIds(m_RootEntity);

	if (serialize && !WriteFile())
		return false;
	if (!EditorApplicationSettings::Get().InstantiatePrefabOnCreation)
		return true;
	return ReplaceWithInstance(entities);
}

Entity Prefab::CreatePrefabFromEntities(std::span<Entity> entities)
{
	Entity root = m_Scene->CreateEntity("Prefab_Root");
	PrefabComponent& link = root.AddComponent<PrefabComponent>();
	link.Prefab = Handle;
	link.SourceEntity = root.GetUUID();
	link.SetRoot(true);
	link.SetIgnoringUpdates(true);

	const std::optional<glm::vec3> mean = MeanGroundPosition(entities);
	if (!mean)
		return root;

	EntityUUIDMap copies;
	for (Entity entity : entities)
	{
		if (!entity)
			continue;
		if (Entity copy = CopyEntity(entity, true, true, copies))
			copy.SetParent(root);
	}
	RemapCopies(copies);

	// The prefab is centred on the ground plane under its root; height stays as it was.
	for (UUID childID : root.Children())
	{
		TransformComponent& transform = m_Scene->GetEntityWithUUID(childID).GetComponent<TransformComponent>();
		transform.Translation.x -= mean->x;
		transform.Translation.z -= mean->z;
	}
	return root;
}

Entity Prefab::CreatePrefabFromEntity(Entity entity, bool skipRecursionGuard, bool includeChildren)
{
	EntityUUIDMap copies;
	Entity copy = CopyEntity(entity, skipRecursionGuard, includeChildren, copies);
	RemapCopies(copies);
	return copy;
}

Entity Prefab::CopyEntity(Entity entity, bool skipRecursionGuard, bool includeChildren, EntityUUIDMap& copies)
{
	VN_CORE_VERIFY(entity.IsValid(), "Cannot make a prefab from an invalid entity");
	const PrefabComponent* sourceLink = entity.TryGetComponent<PrefabComponent>();
	// An instance of this prefab inside its own source would make the prefab contain itself.
	if (sourceLink && sourceLink->Prefab == Handle && !skipRecursionGuard && sourceLink->IsRoot())
	{
		VN_CORE_ERROR("Infinite recursion guard: Attempted to create a prefab from an entity that is already an instance of the same prefab - aborting.");
		return {};
	}

	Scene& sourceScene = *entity.GetScene();
	Entity copy = m_Scene->CreateEntity();
	copies.emplace(entity.GetUUID(), copy.GetUUID());

	PrefabComponent link;
	// A link to no prefab (a part just added to an instance) makes an entity of this prefab.
	if (sourceLink && sourceLink->Prefab != 0 && sourceLink->Prefab != Handle)
	{
		// A part of another prefab's instance stays a part of that prefab, nested in this one.
		link.Prefab = sourceLink->Prefab;
		link.SourceEntity = sourceLink->SourceEntity;
		link.NestedPrefabEntityID = copy.GetUUID();
		link.SetRoot(sourceLink->IsRoot());
	}
	else
	{
		link.Prefab = Handle;
		link.SourceEntity = copy.GetUUID();
	}
	copy.AddComponent<PrefabComponent>(std::move(link));

	const ECS::Registry& from = sourceScene.GetRegistry();
	ECS::Registry& to = m_Scene->GetRegistry();
	CopiedTypes::InvokeLambda([&]<typename T>(std::type_identity<T>) { CopyComponentAcross<T>(from, entity.GetHandle(), to, copy.GetHandle()); });
	CopyComponentAcross<RigidBodyComponent>(from, entity.GetHandle(), to, copy.GetHandle());
	CopyComponentAcross<CharacterControllerComponent>(from, entity.GetHandle(), to, copy.GetHandle());

	if (includeChildren)
	{
		const std::vector<UUID> children = entity.Children();
		for (UUID childID : children)
		{
			Entity child = sourceScene.TryGetEntityWithUUID(childID);
			if (!child)
			{
				VN_CORE_ERROR_TAG("Prefab", "Entity {} lists child {}, which its scene does not hold; skipped", entity.GetUUID(), childID);
				continue;
			}
			if (Entity childCopy = CopyEntity(child, false, true, copies))
				childCopy.SetParent(copy);
		}
	}

	// Runtime instances of the copy's own, built once its subtree exists.
	if (copy.HasComponent<AnimationComponent>())
		m_Scene->DuplicateAnimationInstance(copy, entity);
	if (copy.HasComponent<MujocoSceneComponent>())
		m_Scene->DuplicateMujocoSceneInstance(copy, entity, nullptr);
	if (copy.HasComponent<RobotControllerComponent>())
		m_Scene->DuplicateRobotControllerInstance(copy, entity);

	if (const ScriptComponent* script = copy.TryGetComponent<ScriptComponent>())
	{
		m_Scene->GetScriptStorage().InitializeEntityStorage(script->ScriptID, copy.GetUUID());
		if (sourceScene.GetScriptStorage().HasEntityStorage(entity.GetUUID()))
			sourceScene.GetScriptStorage().CopyEntityStorage(entity.GetUUID(), copy.GetUUID(), m_Scene->GetScriptStorage(), &sourceScene);
	}
	return copy;
}

void Prefab::RemapCopies(const EntityUUIDMap& copies)
{
	std::vector<Entity> copied;
	copied.reserve(copies.size());
	for (const auto& [source, copy] : copies)
	{
		if (Entity entity = m_Scene->TryGetEntityWithUUID(copy))
			copied.push_back(entity);
	}
	RemapEntityReferences(*m_Scene, copied, copies);
}

std::pair<std::unordered_set<AssetHandle>, std::unordered_set<AssetHandle>> Prefab::GetAssetList(bool recursive)
{
	Scene::AssetList list = m_Scene->GetAssetList(EntityDomain::Both);
	const Ref<AssetManagerBase> manager = Project::GetAssetManager();
	if (!recursive || !manager)
		return list;

	// Prefabs may name each other (or themselves) through script fields: each is expanded once.
	std::unordered_set<AssetHandle> expanded = { Handle };
	std::vector<AssetHandle> pending(list.first.begin(), list.first.end());
	while (!pending.empty())
	{
		const AssetHandle handle = pending.back();
		pending.pop_back();
		if (expanded.contains(handle) || !manager->IsAssetHandleValid(handle) || manager->GetAssetType(handle) != AssetType::Prefab)
			continue;
		expanded.insert(handle);
		const Ref<Prefab> nested = AssetManager::GetAsset<Prefab>(handle);
		if (!nested)
			continue;
		auto [used, missing] = nested->GetAssetList(false);
		for (AssetHandle usedHandle : used)
		{
			if (list.first.insert(usedHandle).second)
				pending.push_back(usedHandle);
		}
		list.second.merge(missing);
	}
	return list;
}

bool Prefab::WriteFile()
{
	const Ref<EditorAssetManager> manager = Project::GetEditorAssetManager();
	const AssetMetadata metadata = manager ? manager->GetMetadata(Handle) : AssetMetadata();
	if (!metadata.IsValid())
	{
		VN_CORE_ERROR_TAG("Prefab", "Prefab {} is not registered with the project's assets; its file cannot be written", Handle);
		return false;
	}
	return PrefabSerializer().WriteFile(manager->GetFileSystemPath(metadata), Ref<Prefab>(this));
}

bool Prefab::ReplaceWithInstance(std::span<Entity> entities)
{
	Entity first;
	for (Entity entity : entities)
	{
		if (entity)
		{
			first = entity;
			break;
		}
	}
	Scene& scene = *first.GetScene();
	const glm::vec3 translation = *MeanGroundPosition(entities);

	// The asset manager's object is the one instances are made of; it is normally this one.
	const Ref<Prefab> prefab = AssetManager::GetAsset<Prefab>(Handle);
	if (!prefab)
	{
		VN_CORE_ERROR_TAG("Prefab", "Prefab {} cannot be fetched from the asset manager; its sources stay", Handle);
		return false;
	}
	if (!scene.Instantiate(prefab, &translation))
	{
		VN_CORE_ERROR_TAG("Prefab", "Prefab {} could not be instantiated; its sources stay", Handle);
		return false;
	}
	// A source below an earlier one has gone with it already.
	for (Entity entity : entities)
	{
		if (entity)
			scene.DestroyEntity(entity, false, true);
	}
	return true;
}

} // namespace Vorna
