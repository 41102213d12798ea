// The prefab manager's instantiation: copying a prefab's template entities into its scene.

#include "Vorna/Scene/PrefabManager.h"

#include "Vorna/Asset/AssetManager/EditorAssetManager.h"
#include "Vorna/Core/Log.h"
#include "Vorna/Project/Project.h"
#include "Vorna/Scene/ComponentCopy.h"
#include "Vorna/Scene/ComponentTypeList.h"
#include "Vorna/Scene/Components.h"
#include "Vorna/Scene/EntityReferenceRemap.h"
#include "Vorna/Scene/EntityTemplates.h"
#include "Vorna/Scene/PhysicsComponents.h"
#include "Vorna/Scene/Prefab.h"
#include "Vorna/Scene/Scene.h"
#include "Vorna/Scene/ScriptComponent.h"
#include "Vorna/Script/ScriptEngine.h"

#include <glm/vec3.hpp>

#include <vector>

namespace Vorna {

namespace {

// The catalogue, prefab link included (it is then rewritten per copy); the bodies follow once the
// copy's transform is final, since their construction hooks read it.
using InstantiatedTypes = TypeRegistry::InvocationDefault;

// The instance's name when it stands at the scene root: the prefab file's stem. Empty when the
// project's registry does not know the handle (runtime builds have no editor registry).
std::string PrefabFileStem(UUID prefab)
{
	const Ref<EditorAssetManager> manager = Project::GetEditorAssetManager();
	return manager ? manager->GetMetadata(prefab).FilePath.stem().string() : std::string();
}

// The template entity an instance starts from: the one the prefab names, else the parentless
// entity created last (the relationship storage's dense order, newest last).
Entity FindTemplateRoot(const Prefab& prefab)
{
	Scene& templates = *prefab.GetScene();
	if (Entity named = templates.TryGetEntityWithUUID(prefab.GetRootEntityID()))
		return named;
	// The storage walk runs from the last packed element to the first.
	for (ECS::EntityHandle handle : templates.GetRegistry().storage<RelationshipComponent>())
	{
		Entity candidate(handle, &templates);
		if (candidate.HasComponent<IDComponent>() && !candidate.GetParent())
			return candidate;
	}
	return {};
}

// One CreateEntityFromPrefab: the copies made so far, for the reference remap, and the copies
// whose scripts start once the whole tree stands, in the order they were finished (children first).
struct InstanceBuild
{
	Scene& Target;
	EntityUUIDMap Copies;
	std::vector<Entity> CopiedEntities;
	std::vector<Entity> ScriptsToStart;
};

Entity CopyTemplate(InstanceBuild& build, Entity source, Entity parent, UUID prefab, const glm::vec3* translation, const glm::vec3* rotation,
                    const glm::vec3* scale)
{
	VN_CORE_VERIFY(source.IsValid(), "Cannot instantiate an invalid prefab entity");
	Scene& target = build.Target;
	Scene& templates = *source.GetScene();
	const ECS::Registry& from = templates.GetRegistry();
	ECS::Registry& to = target.GetRegistry();

	Entity copy = target.CreateEntity();
	InstantiatedTypes::InvokeLambda([&]<typename T>(std::type_identity<T>) { CopyComponentAcross<T>(from, source.GetHandle(), to, copy.GetHandle()); });
	build.Copies.emplace(source.GetUUID(), copy.GetUUID());
	build.CopiedEntities.push_back(copy);

	if (parent)
		copy.SetParent(parent);
	else if (std::string stem = PrefabFileStem(prefab); !stem.empty())
		copy.AddOrGetComponent<TagComponent>().Tag = std::move(stem);

	// The link back to the template. Below the top, a template entity that names its own prefab
	// (its own or a nested one's) keeps that; the top always links to the prefab instantiated.
	PrefabComponent& link = copy.AddOrGetComponent<PrefabComponent>();
	if (const PrefabComponent* templateLink = source.TryGetComponent<PrefabComponent>();
	    templateLink && parent && (templateLink->IsRoot() || templateLink->Prefab != 0))
	{
		link.Prefab = templateLink->Prefab;
		link.SourceEntity = templateLink->SourceEntity;
	}
	else
	{
		link.Prefab = prefab;
		link.SourceEntity = source.GetUUID();
	}
	link.ClearAllOverrides();
	link.NestedPrefabEntityID = source.GetUUID();
	link.Entity = copy.GetUUID();
	const UUID linkedPrefab = link.Prefab;

	// Roots of instances are registered: the top, and the root of every nested instance, under
	// their own prefab; entities below a root of the same prefab are not.
	const Entity templateParent = source.GetParent();
	const PrefabComponent* parentLink = templateParent ? templateParent.TryGetComponent<PrefabComponent>() : nullptr;
	if (!parentLink || parentLink->Prefab != linkedPrefab)
		target.GetPrefabManager().RegisterEntity(linkedPrefab, copy.GetUUID());

	TransformComponent& transform = copy.GetComponent<TransformComponent>();
	if (translation)
		transform.Translation = *translation;
	if (rotation)
		transform.SetRotationEuler(*rotation);
	if (scale)
		transform.Scale = *scale;
	CopyComponentAcross<RigidBodyComponent>(from, source.GetHandle(), to, copy.GetHandle());
	CopyComponentAcross<CharacterControllerComponent>(from, source.GetHandle(), to, copy.GetHandle());

	// A copy of the list: creating entities in the target never touches the template's scene,
	// but a child may be missing from a damaged prefab file.
	const std::vector<UUID> children = source.Children();
	for (UUID childID : children)
	{
		Entity child = templates.TryGetEntityWithUUID(childID);
		if (!child)
		{
			VN_CORE_ERROR_TAG("Scene", "Prefab {}: entity {} lists child {}, which the prefab does not hold; skipped", prefab, source.GetUUID(), childID);
			continue;
		}
		CopyTemplate(build, child, copy, linkedPrefab, nullptr, nullptr, nullptr);
	}

	// Runtime instances of the copy's own; they belong to the target scene (its MuJoCo list).
	if (copy.HasComponent<AnimationComponent>())
		target.DuplicateAnimationInstance(copy, source);
	if (copy.HasComponent<MujocoSceneComponent>())
		target.DuplicateMujocoSceneInstance(copy, source, nullptr);
	if (copy.HasComponent<RobotControllerComponent>())
		target.DuplicateRobotControllerInstance(copy, source);

	if (!target.IsEditorScene() && !copy.HasAnyComponent<RigidBodyComponent, CharacterControllerComponent>()
	    && copy.HasAnyComponent<BoxColliderComponent, SphereColliderComponent, CapsuleColliderComponent, MeshColliderComponent>())
		copy.AddComponent<RigidBodyComponent>();

	if (const ScriptComponent* script = copy.TryGetComponent<ScriptComponent>())
	{
		target.GetScriptStorage().InitializeEntityStorage(script->ScriptID, copy.GetUUID());
		// A prefab read while its script was not loaded keeps no values: the copy starts from the
		// class's defaults.
		if (templates.GetScriptStorage().HasEntityStorage(source.GetUUID()))
			templates.GetScriptStorage().CopyEntityStorage(source.GetUUID(), copy.GetUUID(), target.GetScriptStorage(), &templates);
		if (target.IsPlaying() && ScriptEngine::IsValidScript(copy.Domain(), script->ScriptID))
			build.ScriptsToStart.push_back(copy);
	}
	return copy;
}

} // namespace

Entity PrefabManager::InstantiatePrefab(const Ref<Prefab>& prefab, const glm::vec3* translation, const glm::vec3* rotation, const glm::vec3* scale,
                                        Entity parent)
{
	if (!prefab || !prefab->GetScene())
		return {};
	const Entity root = FindTemplateRoot(*prefab);
	if (!root)
		return {};
	return CreateEntityFromPrefab(root, parent, prefab->Handle, translation, rotation, scale);
}

Entity PrefabManager::CreateEntityFromPrefab(Entity source, Entity parent, UUID prefab, const glm::vec3* translation, const glm::vec3* rotation,
                                             const glm::vec3* scale)
{
	if (parent && parent.GetScene() != m_Scene)
		parent = {};
	InstanceBuild build { *m_Scene };
	Entity root = CopyTemplate(build, source, parent, prefab, translation, rotation, scale);
	// Once for the whole tree: each call walks the subtree it is given.
	m_Scene->BuildBoneEntityIds(root);
	RemapEntityReferences(*m_Scene, build.CopiedEntities, build.Copies);
	StartEntityScripts(*m_Scene, build.ScriptsToStart);
	return root;
}

} // namespace Vorna
