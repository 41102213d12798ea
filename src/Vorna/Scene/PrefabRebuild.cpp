// Repairing prefab instances: rebuilding a prefab from an instance (restoring one the project
// lost) and reverting an instance entity to its prefab.

#include "Vorna/Scene/PrefabManager.h"

#include "Vorna/Asset/AssetManager.h"
#include "Vorna/Asset/AssetManager/EditorAssetManager.h"
#include "Vorna/Core/Assert.h"
#include "Vorna/Editor/EditorAppLog.h"
#include "Vorna/Project/Project.h"
#include "Vorna/Scene/Components.h"
#include "Vorna/Scene/EntityTemplates.h"
#include "Vorna/Scene/Prefab.h"
#include "Vorna/Scene/Scene.h"
#include "Vorna/Utilities/FileSystem.h"

#include <glm/vec3.hpp>

#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

namespace Vorna {

namespace {

// The entity's tag as one file name inside the restore folder: separators, control characters
// and dot runs that could climb out or hide the file become '_'.
std::string RestoredPrefabStem(const std::string& tag)
{
	std::string stem = tag;
	for (char& c : stem)
	{
		const auto code = static_cast<unsigned char>(c);
		if (c == '/' || c == '\\' || code < 0x20 || code == 0x7f)
			c = '_';
	}
	for (size_t at = stem.find(".."); at != std::string::npos; at = stem.find("..", at))
		stem.replace(at, 2, "__");
	if (!stem.empty() && stem.front() == '.')
		stem.front() = '_';
	return stem.empty() ? std::string("Restored-Prefab") : stem;
}

bool IsProjectAssetHandleValid(UUID handle)
{
	const Ref<EditorAssetManager> manager = Project::GetEditorAssetManager();
	return manager && manager->IsAssetHandleValid(handle);
}

} // namespace

Entity Prefab::FillFromInstance(Entity instance, bool reconstructMissingRoot)
{
	m_Scene = Scene::CreateEmpty();
	Entity root;
	if (reconstructMissingRoot && !instance.GetComponent<PrefabComponent>().IsRoot())
	{
		Entity sources[] = { instance };
		root = CreatePrefabFromEntities(sources);
	}
	else
	{
		root = CreatePrefabFromEntity(instance, true, true);
		PrefabComponent& rootLink = root.GetComponent<PrefabComponent>();
		rootLink.SetRoot(true);
		rootLink.SetIgnoringUpdates(true);
		// Only the top is the prefab's root; roots of nested instances keep their mark.
		for (ECS::EntityHandle handle : m_Scene->GetRegistry().storage<RelationshipComponent>())
		{
			Entity entity(handle, m_Scene.Raw());
			PrefabComponent* link = entity.TryGetComponent<PrefabComponent>();
			if (!link)
				continue;
			if (!entity.GetParent())
				link->SetRoot(true);
			else if (link->IsRoot() && link->Prefab == Handle)
				link->SetRoot(false);
		}
	}
	RelinkRebuiltEntity(root, Handle);
	m_RootEntity = root;
	m_RootEntityID = root.GetUUID();
	m_Scene->BuildBoneEntityIds(root);
	return root;
}

void Prefab::RelinkRebuiltEntity(Entity entity, UUID prefab)
{
	PrefabComponent* link = entity.TryGetComponent<PrefabComponent>();
	if (!link)
		return;
	// A nested instance of a prefab the project still has stays that prefab's.
	if (link->Prefab != prefab && !(link->IsRoot() && IsProjectAssetHandleValid(link->Prefab)))
		link->Prefab = prefab;
	link->NestedPrefabEntityID = entity.GetUUID();
	link->Entity = entity.GetUUID();
	if (link->Prefab == Handle)
		link->SourceEntity = entity.GetUUID();
	const UUID passed = link->Prefab;
	const std::vector<UUID> children = entity.Children();
	for (UUID childID : children)
	{
		if (Entity child = m_Scene->TryGetEntityWithUUID(childID))
			RelinkRebuiltEntity(child, passed);
		else
			VN_CORE_ERROR_TAG("Prefab", "Entity {} lists child {}, which its scene does not hold; skipped", entity.GetUUID(), childID);
	}
}

void PrefabManager::RebuildPrefab(Entity entity, bool reconstructMissingRoot)
{
	if (!entity.IsValid() || !entity.HasComponent<PrefabComponent>())
	{
		EditorAppLog::Error("Cannot rebuild prefab for invalid entity or entity without PrefabComponent");
		return;
	}
	const Ref<EditorAssetManager> manager = Project::GetEditorAssetManager();
	if (!manager)
	{
		EditorAppLog::Error("Cannot rebuild prefab for entity {}: no project is open", entity.GetUUID());
		return;
	}

	const UUID handle = entity.GetComponent<PrefabComponent>().Prefab;
	std::filesystem::path file;
	if (manager->IsAssetHandleValid(handle))
		file = manager->GetFileSystemPath(handle);
	else
	{
		EditorAppLog::Warn("Prefab asset handle {} is not valid in the asset manager", handle);
		const std::filesystem::path folder = Project::GetActiveAssetDirectory() / "Prefabs";
		std::error_code error;
		std::filesystem::create_directories(folder, error);
		const std::string& tag = entity.HasComponent<TagComponent>() ? entity.GetComponent<TagComponent>().Tag : Entity::NoName;
		file = FileSystem::GetUniqueFileName(folder / (RestoredPrefabStem(tag) + ".vprefab"));
	}

	Ref<Prefab> prefab = manager->CreateOrReplaceAsset<Prefab>(file);
	if (!prefab)
	{
		EditorAppLog::Warn("Failed to create or replace prefab asset at path: {}", file.string());
		return;
	}
	PrefabComponent& link = entity.GetComponent<PrefabComponent>();
	if (link.Prefab != prefab->Handle)
		link.Prefab = prefab->Handle;

	Entity root = prefab->FillFromInstance(entity, reconstructMissingRoot);
	// The instance is replaced only by one of a prefab whose file holds it.
	if (!prefab->WriteFile())
	{
		EditorAppLog::Error("Prefab {} could not be written to {}; the instance was not replaced", prefab->Handle, file.string());
		return;
	}

	const Entity parent = entity.GetParent();
	const TransformComponent transform = entity.GetComponent<TransformComponent>();
	const glm::vec3 rotation = transform.GetRotationEuler();
	m_Scene->DestroyEntity(entity, false, true);
	CreateEntityFromPrefab(root, parent, prefab->Handle, &transform.Translation, &rotation, &transform.Scale);
}

void PrefabManager::RevertToPrefab(Entity entity)
{
	const PrefabComponent* link = entity.TryGetComponent<PrefabComponent>();
	VN_CORE_VERIFY(link, "Cannot revert entity {} without a prefab link", entity.GetUUID());
	const UUID handle = link->Prefab;
	const Ref<AssetManagerBase> manager = Project::GetAssetManager();
	if (!manager || !manager->IsAssetValid(handle))
	{
		EditorAppLog::Error("Cannot revert entity {} to prefab {}, as the prefab asset is not valid in the asset manager", entity.GetUUID(), handle);
		return;
	}
	Ref<Prefab> prefab = AssetManager::GetAsset<Prefab>(handle);
	if (!prefab)
	{
		EditorAppLog::Error("Cannot revert entity {} to prefab {}: the asset is not a prefab", entity.GetUUID(), handle);
		return;
	}

	// The top of an instance keeps the placement and name instantiation gave it.
	const Entity parent = entity.GetParent();
	const PrefabComponent* parentLink = parent ? parent.TryGetComponent<PrefabComponent>() : nullptr;
	const bool isInstanceTop = !parentLink || parentLink->Prefab != handle;

	const PrefabChangeMap noChanges;
	PrefabSyncContext context { prefab, Ref<Scene>(m_Scene), &noChanges, true, isInstanceTop ? entity.GetUUID() : UUID(0) };
	ApplyPrefabChangesToEntity(context, entity, handle);
}

} // namespace Vorna
