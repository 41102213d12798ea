// Mesh assets as entity trees: instantiation, in-place rebuild, transform reset and bone entity ids.

#include "Vorna/Scene/Scene.h"

#include "Vorna/Animation/AnimationGraph/AnimationGraph.h"
#include "Vorna/Animation/Skeleton.h"
#include "Vorna/Asset/AssetManager.h"
#include "Vorna/Asset/AssetManager/EditorAssetManager.h"
#include "Vorna/Core/Assert.h"
#include "Vorna/Project/Project.h"
#include "Vorna/Renderer/Mesh.h"
#include "Vorna/Renderer/MeshSource.h"
#include "Vorna/Renderer/StaticMesh.h"
#include "Vorna/Scene/AnimationComponents.h"
#include "Vorna/Scene/Components.h"
#include "Vorna/Scene/EntityTemplates.h"
#include "Vorna/Scene/MeshComponents.h"

#include <unordered_set>

namespace Vorna {

namespace {

// The file name without folder and extension of the asset, as the editor's asset registry knows
// it; empty when there is no editor asset manager or no such entry.
std::string AssetFileStem(AssetHandle handle)
{
	Ref<EditorAssetManager> manager = Project::GetEditorAssetManager();
	if (!manager)
		return {};
	return manager->GetMetadata(handle).FilePath.stem().string();
}

bool IsExactIdentity(const glm::mat4& matrix)
{
	return matrix == glm::mat4(1.0f);
}

Ref<MeshSource> LoadMeshSource(AssetHandle meshHandle)
{
	Ref<Mesh> mesh = AssetManager::GetAsset<Mesh>(meshHandle);
	return mesh ? AssetManager::GetAsset<MeshSource>(mesh->GetMeshSource()) : nullptr;
}

// Builds the entities of one mesh source's node tree. Entities are created without sorting; the
// scene sorts its UUID storage once before the next walk over it.
class MeshTreeBuilder
{
public:
	MeshTreeBuilder(Scene& scene, AssetHandle mesh, const MeshSource& source)
		: m_Scene(scene), m_Mesh(mesh), m_Source(source)
	{
		if (const Skeleton* skeleton = source.GetSkeleton())
			m_BoneNames.insert(skeleton->GetBoneNames().begin(), skeleton->GetBoneNames().end());
	}

	void Build(Entity parent, const MeshNode& node)
	{
		if (node.IsRoot() && node.Submeshes.empty() && !AnchorsSkeleton(node))
		{
			// The root carries only a frame (often an axis correction): fold it into its children.
			for (const MeshNode* child : Children(node))
			{
				MeshNode folded = *child;
				folded.LocalTransform = node.LocalTransform * child->LocalTransform;
				Build(parent, folded);
			}
			return;
		}
		if (IsEmptySubtree(node))
			return;

		Entity entity = m_Scene.CreateChildEntity(parent, node.Name);
		entity.GetComponent<TransformComponent>().SetTransform(node.LocalTransform);
		entity.AddComponent<MeshTagComponent>();

		if (node.Submeshes.size() == 1)
			AddSubmesh(entity, node.Submeshes.front());
		else if (node.Submeshes.size() > 1)
		{
			for (uint32_t submesh : node.Submeshes)
			{
				Entity part = m_Scene.CreateChildEntity(entity, node.Name);
				part.AddComponent<MeshTagComponent>();
				AddSubmesh(part, submesh);
			}
		}

		for (const MeshNode* child : Children(node))
			Build(entity, *child);
	}

private:
	// A root without submeshes keeps an entity of its own only when it holds a real transform and
	// it or one of its direct children is the skeleton's first bone: animation moves that entity.
	bool AnchorsSkeleton(const MeshNode& node) const
	{
		const Skeleton* skeleton = m_Source.GetSkeleton();
		if (IsExactIdentity(node.LocalTransform) || !skeleton || skeleton->GetNumBones() == 0)
			return false;
		const std::string& firstBone = skeleton->GetBoneName(0);
		if (node.Name == firstBone)
			return true;
		for (const MeshNode* child : Children(node))
		{
			if (child->Name == firstBone)
				return true;
		}
		return false;
	}

	bool IsEmptySubtree(const MeshNode& node) const
	{
		if (!node.Submeshes.empty() || m_BoneNames.contains(node.Name))
			return false;
		for (const MeshNode* child : Children(node))
		{
			if (!IsEmptySubtree(*child))
				return false;
		}
		return true;
	}

	// The child nodes that exist; indices past the node list are ignored.
	std::vector<const MeshNode*> Children(const MeshNode& node) const
	{
		std::vector<const MeshNode*> children;
		children.reserve(node.Children.size());
		for (uint32_t index : node.Children)
		{
			if (index < m_Source.GetNodes().size())
				children.push_back(&m_Source.GetNodes()[index]);
		}
		return children;
	}

	void AddSubmesh(Entity entity, uint32_t submeshIndex)
	{
		SubmeshComponent& submesh = entity.AddComponent<SubmeshComponent>();
		submesh.Mesh = m_Mesh;
		submesh.SubmeshIndex = submeshIndex;
	}

	Scene& m_Scene;
	AssetHandle m_Mesh;
	const MeshSource& m_Source;
	std::unordered_set<std::string> m_BoneNames;
};

} // namespace

Entity Scene::InstantiateMesh(Ref<Mesh> mesh)
{
	Entity root = CreateEntity(AssetFileStem(mesh->Handle));
	root.AddComponent<MeshComponent>().Mesh = mesh->Handle;
	if (Ref<MeshSource> source = AssetManager::GetAsset<MeshSource>(mesh->GetMeshSource()); source && !source->GetNodes().empty())
	{
		BuildMeshEntityHierarchy(root, mesh, source->GetNodes().front());
		BuildBoneEntityIds(root);
	}
	return root;
}

Entity Scene::InstantiateStaticMesh(Ref<StaticMesh> staticMesh)
{
	Entity root = CreateEntity(AssetFileStem(staticMesh->Handle));
	root.AddComponent<StaticMeshComponent>().StaticMesh = staticMesh->Handle;
	return root;
}

void Scene::BuildMeshEntityHierarchy(Entity parent, Ref<Mesh> mesh, const MeshNode& node)
{
	Ref<MeshSource> source = AssetManager::GetAsset<MeshSource>(mesh->GetMeshSource());
	if (!source)
		return;
	MeshTreeBuilder(*this, mesh->Handle, *source).Build(parent, node);
}

void Scene::RebuildMeshEntityHierarchy(Entity entity)
{
	VN_CORE_VERIFY(entity.IsValid(), "Cannot rebuild the mesh of an invalid entity");
	const AssetHandle meshHandle = entity.GetComponent<MeshComponent>().Mesh;
	ReparentNonMeshChildren(*this, entity, entity);
	DestroyMeshChildren(*this, entity);

	Ref<Mesh> mesh = AssetManager::GetAsset<Mesh>(meshHandle);
	Ref<MeshSource> source = mesh ? AssetManager::GetAsset<MeshSource>(mesh->GetMeshSource()) : nullptr;
	if (!source || source->GetNodes().empty())
		return;
	BuildMeshEntityHierarchy(entity, mesh, source->GetNodes().front());
	BuildBoneEntityIds(entity);
}

void ReparentNonMeshChildren(Scene& scene, Entity entity, Entity newParent)
{
	// A copy: reparenting edits the child lists being walked.
	const std::vector<UUID> children = entity.Children();
	for (UUID childID : children)
	{
		Entity child = scene.TryGetEntityWithUUID(childID);
		if (!child)
			continue;
		if (child.HasComponent<MeshTagComponent>())
			ReparentNonMeshChildren(scene, child, newParent);
		else
			child.SetParent(newParent);
	}
}

void DestroyMeshChildren(Scene& scene, Entity entity)
{
	const std::vector<UUID> children = entity.Children();
	for (UUID childID : children)
	{
		Entity child = scene.TryGetEntityWithUUID(childID);
		if (child && child.HasComponent<MeshTagComponent>())
			scene.DestroyEntity(child);
	}
}

void Scene::ResetTransformsToMesh(Entity entity, bool recursive)
{
	VN_CORE_VERIFY(entity.IsValid(), "Cannot reset the transforms of an invalid entity");
	if (const SubmeshComponent* submesh = entity.TryGetComponent<SubmeshComponent>();
		submesh && AssetManager::IsAssetHandleValid(submesh->Mesh))
	{
		Ref<MeshSource> source = LoadMeshSource(submesh->Mesh);
		if (source && submesh->SubmeshIndex < source->GetSubmeshes().size())
			entity.GetComponent<TransformComponent>().SetTransform(source->GetSubmeshes()[submesh->SubmeshIndex].Transform);
	}
	if (!recursive)
		return;
	for (UUID childID : std::vector<UUID>(entity.Children()))
	{
		if (Entity child = TryGetEntityWithUUID(childID))
			ResetTransformsToMesh(child, true);
	}
}

void Scene::BuildBoneEntityIds(Entity entity)
{
	BuildMeshBoneEntityIds(entity, entity);

	Entity animationRoot = entity;
	for (Entity ancestor = entity.GetParent(); ancestor; ancestor = ancestor.GetParent())
	{
		if (ancestor.HasComponent<AnimationComponent>())
			animationRoot = ancestor;
	}
	BuildAnimationBoneEntityIds(animationRoot, animationRoot);
}

void Scene::BuildMeshBoneEntityIds(Entity entity, Entity root)
{
	VN_CORE_VERIFY(entity.IsValid(), "Cannot build the bone ids of an invalid entity");
	if (SubmeshComponent* submesh = entity.TryGetComponent<SubmeshComponent>())
	{
		if (Ref<MeshSource> source = LoadMeshSource(submesh->Mesh))
			submesh->BoneEntityIds = FindBoneEntityIds(entity, root, source->GetSkeleton());
	}
	for (UUID childID : std::vector<UUID>(entity.Children()))
	{
		if (Entity child = TryGetEntityWithUUID(childID))
			BuildMeshBoneEntityIds(child, root);
	}
}

void Scene::BuildAnimationBoneEntityIds(Entity entity, Entity root)
{
	VN_CORE_VERIFY(entity.IsValid(), "Cannot build the bone ids of an invalid entity");
	if (AnimationComponent* animation = entity.TryGetComponent<AnimationComponent>(); animation && animation->AnimationGraphInstance)
	{
		Ref<MeshSource> source = LoadMeshSource(animation->AnimationGraphInstance->GetMeshHandle());
		animation->BoneEntityIds = FindBoneEntityIds(entity, root, source ? source->GetSkeleton() : nullptr);
		animation->RootBoneTransform = FindRootBoneTransform(entity, animation->BoneEntityIds);
	}
	for (UUID childID : std::vector<UUID>(entity.Children()))
	{
		if (Entity child = TryGetEntityWithUUID(childID))
			BuildAnimationBoneEntityIds(child, root);
	}
}

std::vector<UUID> Scene::FindBoneEntityIds(Entity entity, Entity root, const Skeleton* skeleton) const
{
	if (!skeleton)
		return {};
	// The search widens from `entity` one ancestor at a time, up to and including `root`.
	const Entity stop = root ? root.GetParent() : Entity();
	std::vector<UUID> ids;
	ids.reserve(skeleton->GetNumBones());
	bool anyFound = false;
	for (const std::string& bone : skeleton->GetBoneNames())
	{
		UUID found = 0;
		for (Entity scope = entity; scope && scope != stop; scope = scope.GetParent())
		{
			if (Entity carrier = TryGetDescendantEntityWithTag(scope, bone))
			{
				found = carrier.GetUUID();
				break;
			}
		}
		anyFound = anyFound || found != 0;
		ids.push_back(found);
	}
	if (!anyFound)
		ids.clear();
	return ids;
}

UUID Scene::FindMesh(Entity entity) const
{
	if (!entity)
		return 0;
	Entity holder = TryGetDescendantEntityWithComponent<MeshComponent>(entity);
	if (!holder)
		return 0;
	const UUID mesh = holder.GetComponent<MeshComponent>().Mesh;
	return AssetManager::GetAsset<Mesh>(mesh) ? mesh : UUID(0);
}

Entity Scene::TryGetDescendantEntityWithTag(Entity entity, const std::string& tag) const
{
	if (!entity)
		return {};
	if (const TagComponent* component = entity.TryGetComponent<TagComponent>(); component && component->Tag == tag)
		return entity;
	for (UUID childID : entity.Children())
	{
		if (Entity child = TryGetEntityWithUUID(childID))
		{
			if (Entity found = TryGetDescendantEntityWithTag(child, tag))
				return found;
		}
	}
	return {};
}

} // namespace Vorna
