#include "Vorna/Scene/Scene.h"

#include "Vorna/Animation/AnimationGraph/AnimationGraph.h"
#include "Vorna/Animation/Skeleton.h"
#include "Vorna/Project/Project.h"
#include "Vorna/Renderer/Mesh.h"
#include "Vorna/Renderer/MeshSource.h"
#include "Vorna/Scene/AnimationComponents.h"
#include "Vorna/Scene/Components.h"
#include "Vorna/Scene/EntityTemplates.h"
#include "Vorna/Scene/MeshComponents.h"

#include "SceneTestSupport.h"
#include "Support/FakeAssetManager.h"

#include <glm/gtc/matrix_transform.hpp>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace Vorna {

namespace {

// A three-level character mesh: the root node "Scene" holds "Body" (three submeshes) with the
// bone chain hips → spine below it, an empty branch "Empty" → "Leaf", and "Skin", the skinned
// submesh. The skeleton names hips, spine and head (no node carries head).
class SceneMeshTest : public TestSupport::SceneFixture
{
protected:
	void SetUp() override
	{
		SceneFixture::SetUp();
		m_Assets = Ref<TestSupport::FakeAssetManager>::Create();
		Project::SetActiveState(Ref<Project>::Create(), m_Assets);

		std::vector<Submesh> submeshes(4);
		submeshes[1].Transform = glm::translate(glm::mat4(1.0f), { 0.0f, 3.0f, 0.0f });
		Source = Ref<MeshSource>::Create(std::vector<Vertex>{}, std::vector<Index>{}, std::move(submeshes));
		auto node = [](std::string name, uint32_t parent, std::vector<uint32_t> children, std::vector<uint32_t> parts) {
			MeshNode result;
			result.Name = std::move(name);
			result.Parent = parent;
			result.Children = std::move(children);
			result.Submeshes = std::move(parts);
			return result;
		};
		Source->GetNodes() = {
			node("Scene", MeshNode::NoParent, { 1, 4, 6 }, {}),
			node("Body", 0, { 2 }, { 0, 1, 2 }),
			node("hips", 1, { 3 }, {}),
			node("spine", 2, {}, {}),
			node("Empty", 0, { 5 }, {}),
			node("Leaf", 4, {}, {}),
			node("Skin", 0, {}, { 3 }),
		};
		Source->GetNodes()[1].LocalTransform = glm::translate(glm::mat4(1.0f), { 1.0f, 0.0f, 0.0f });
		SetFirstBone("hips");
		Source->Handle = UUID();
		m_Assets->Known[Source->Handle] = Source;

		MeshAsset = Ref<Mesh>::Create(Source->Handle);
		MeshAsset->Handle = UUID();
		m_Assets->Known[MeshAsset->Handle] = MeshAsset;
	}

	void TearDown() override
	{
		m_Scene = nullptr;
		Project::SetActiveState(nullptr, nullptr);
		SceneFixture::TearDown();
	}

	void SetFirstBone(const std::string& first)
	{
		auto skeleton = std::make_unique<Skeleton>();
		const uint32_t root = skeleton->AddBone(first, Skeleton::NullIndex, {});
		const uint32_t spine = skeleton->AddBone("spine", root, {});
		skeleton->AddBone("head", spine, {});
		Source->SetSkeleton(std::move(skeleton));
	}

	Entity Child(Entity entity, size_t index) { return GetScene().GetEntityWithUUID(entity.Children().at(index)); }

	std::vector<std::string> ChildNames(Entity entity)
	{
		std::vector<std::string> names;
		for (UUID id : entity.Children())
			names.push_back(GetScene().GetEntityWithUUID(id).Name());
		return names;
	}

	Ref<TestSupport::FakeAssetManager> m_Assets;
	Ref<MeshSource> Source;
	Ref<Mesh> MeshAsset;
};

} // namespace

TEST_F(SceneMeshTest, InstantiatingBuildsTheCollapsedPrunedTreeWithBoneIds)
{
	Entity root = GetScene().InstantiateMesh(MeshAsset);
	EXPECT_EQ(root.GetComponent<MeshComponent>().Mesh, MeshAsset->Handle);
	EXPECT_FALSE(root.HasComponent<MeshTagComponent>());
	// The identity root without submeshes has no entity; the empty branch is pruned.
	ASSERT_EQ(ChildNames(root), (std::vector<std::string>{ "Body", "Skin" }));

	// Three submeshes: a node entity without a submesh and one child per submesh, in order.
	Entity body = Child(root, 0);
	EXPECT_FALSE(body.HasComponent<SubmeshComponent>());
	EXPECT_EQ(body.GetComponent<TransformComponent>().Translation, glm::vec3(1.0f, 0.0f, 0.0f));
	ASSERT_EQ(ChildNames(body), (std::vector<std::string>{ "Body", "Body", "Body", "hips" }));
	for (uint32_t index = 0; index < 3; ++index)
	{
		Entity part = Child(body, index);
		EXPECT_TRUE(part.HasComponent<MeshTagComponent>());
		EXPECT_EQ(part.GetComponent<SubmeshComponent>().SubmeshIndex, index);
		EXPECT_EQ(part.GetComponent<TransformComponent>().Translation, glm::vec3(0.0f));
	}
	// A bone node without submeshes keeps its entity.
	Entity hips = Child(body, 3);
	Entity spine = Child(hips, 0);
	EXPECT_TRUE(hips.HasComponent<MeshTagComponent>());
	EXPECT_FALSE(hips.HasComponent<SubmeshComponent>());

	const SubmeshComponent& skin = Child(root, 1).GetComponent<SubmeshComponent>();
	EXPECT_EQ(skin.Mesh, MeshAsset->Handle);
	EXPECT_EQ(skin.SubmeshIndex, 3u);
	EXPECT_EQ(skin.BoneEntityIds, (std::vector<UUID>{ hips.GetUUID(), spine.GetUUID(), UUID(0) }));
	EXPECT_EQ(GetScene().FindMesh(root), MeshAsset->Handle);
	// Only the subtree counts: below the root there is no MeshComponent.
	EXPECT_EQ(GetScene().FindMesh(body), UUID(0));
}

// A root that carries a real transform folds it into its children, unless it anchors the skeleton
// (it or a direct child is the first bone); a source that does not load leaves the root alone.
TEST_F(SceneMeshTest, RootCollapseDependsOnItsTransformAndTheFirstBone)
{
	const glm::mat4 lift = glm::translate(glm::mat4(1.0f), { 0.0f, 0.0f, 5.0f });
	struct Case
	{
		glm::mat4 RootTransform;
		std::string FirstBone;
		bool RootKeepsEntity;
	};
	const Case cases[] = {
		{ glm::mat4(1.0f), "Scene", false }, // identity always collapses
		{ lift, "hips", false },             // first bone deeper down
		{ lift, "Scene", true },             // the root is the first bone
		{ lift, "Body", true },              // a direct child is the first bone
	};
	for (const Case& test : cases)
	{
		Source->GetNodes()[0].LocalTransform = test.RootTransform;
		SetFirstBone(test.FirstBone);
		Entity root = GetScene().InstantiateMesh(MeshAsset);
		Entity first = Child(root, 0);
		if (test.RootKeepsEntity)
		{
			EXPECT_EQ(first.Name(), "Scene") << test.FirstBone;
			EXPECT_EQ(first.GetComponent<TransformComponent>().Translation, glm::vec3(0.0f, 0.0f, 5.0f));
		}
		else
		{
			EXPECT_EQ(first.Name(), "Body") << test.FirstBone;
			EXPECT_EQ(first.GetComponent<TransformComponent>().Translation, glm::vec3(glm::vec3(test.RootTransform[3]) + glm::vec3(1.0f, 0.0f, 0.0f)));
		}
	}

	m_Assets->Known.erase(Source->Handle);
	EXPECT_TRUE(GetScene().InstantiateMesh(MeshAsset).Children().empty());
}

TEST_F(SceneMeshTest, RebuildKeepsUserEntitiesAndResetRestoresSubmeshTransforms)
{
	Entity root = GetScene().InstantiateMesh(MeshAsset);
	Entity hips = Child(Child(root, 0), 3);
	Entity camera = GetScene().CreateChildEntity(hips, "Camera");
	camera.GetComponent<TransformComponent>().Translation = { 2.0f, 0.0f, 0.0f };
	Entity note = GetScene().CreateChildEntity(root, "Note");
	const UUID oldBody = root.Children().at(0);

	GetScene().RebuildMeshEntityHierarchy(root);
	EXPECT_EQ(ChildNames(root), (std::vector<std::string>{ "Note", "Camera", "Body", "Skin" }));
	EXPECT_FALSE(GetScene().TryGetEntityWithUUID(oldBody));
	EXPECT_EQ(camera.GetComponent<TransformComponent>().Translation, glm::vec3(2.0f, 0.0f, 0.0f));
	EXPECT_TRUE(note.IsValid());
	// The rebuilt skin follows the rebuilt bones.
	Entity newHips = Child(Child(root, 2), 3);
	EXPECT_EQ(Child(root, 3).GetComponent<SubmeshComponent>().BoneEntityIds.front(), newHips.GetUUID());

	// Reset: a part takes its submesh's transform (built with identity); an out-of-range index keeps its own.
	Entity part = Child(Child(root, 2), 1);
	Entity skin = Child(root, 3);
	skin.GetComponent<SubmeshComponent>().SubmeshIndex = 9;
	skin.GetComponent<TransformComponent>().Translation = { 4.0f, 0.0f, 0.0f };
	GetScene().ResetTransformsToMesh(root, true);
	EXPECT_EQ(part.GetComponent<TransformComponent>().Translation, glm::vec3(0.0f, 3.0f, 0.0f));
	EXPECT_EQ(skin.GetComponent<TransformComponent>().Translation, glm::vec3(4.0f, 0.0f, 0.0f));
}

// The search widens one ancestor at a time up to the root: a bone in the entity's own subtree wins
// over one seen only from higher up, and within a subtree the first in depth-first order wins.
TEST_F(SceneMeshTest, BoneIdSearchPrefersTheNearestSubtreeThenDepthFirstOrder)
{
	Scene& scene = GetScene();
	Entity top = scene.CreateEntity("Top");
	Entity outerHips = scene.CreateChildEntity(top, "hips");
	Entity rig = scene.CreateChildEntity(top, "Rig");
	Entity branch = scene.CreateChildEntity(rig, "Branch");
	Entity innerHips = scene.CreateChildEntity(branch, "hips");
	scene.CreateChildEntity(rig, "hips");
	Entity spine = scene.CreateChildEntity(top, "spine");
	const Skeleton* skeleton = Source->GetSkeleton();

	EXPECT_EQ(scene.FindBoneEntityIds(rig, top, skeleton), (std::vector<UUID>{ innerHips.GetUUID(), spine.GetUUID(), UUID(0) }));
	EXPECT_EQ(scene.FindBoneEntityIds(top, top, skeleton), (std::vector<UUID>{ outerHips.GetUUID(), spine.GetUUID(), UUID(0) }));
	// The root bounds the search: spine sits above it.
	EXPECT_EQ(scene.FindBoneEntityIds(rig, rig, skeleton), (std::vector<UUID>{ innerHips.GetUUID(), UUID(0), UUID(0) }));
	// No bone at all gives an empty list, not zeros; so does no skeleton.
	EXPECT_TRUE(scene.FindBoneEntityIds(scene.CreateEntity("Alone"), {}, skeleton).empty());
	EXPECT_TRUE(scene.FindBoneEntityIds(rig, top, nullptr).empty());
	EXPECT_FALSE(scene.TryGetDescendantEntityWithTag(top, "HIPS"));
}

// Rebuilding from a node deep inside an animated character refreshes the graph's bones from the
// topmost animated ancestor, not from the node.
TEST_F(SceneMeshTest, BoneIdsOfAnimationComeFromTheTopmostAnimatedAncestor)
{
	Entity actor = GetScene().CreateEntity("Actor");
	AnimationComponent& animation = actor.AddComponent<AnimationComponent>();
	animation.AnimationGraphInstance = Ref<AnimationGraph::AnimationGraph>::Create(MeshAsset->Handle, 3u);
	Entity root = GetScene().InstantiateMesh(MeshAsset);
	root.SetParent(actor);
	Entity spine = Child(Child(Child(root, 0), 3), 0);

	GetScene().BuildBoneEntityIds(spine);
	EXPECT_EQ(animation.BoneEntityIds, (std::vector<UUID>{ Child(Child(root, 0), 3).GetUUID(), spine.GetUUID(), UUID(0) }));
}

TEST_F(SceneMeshTest, ADuplicatedCharacterSkinsToItsOwnBones)
{
	Entity root = GetScene().InstantiateMesh(MeshAsset);
	Entity copy = GetScene().DuplicateEntity(root);

	Entity copiedHips = Child(Child(copy, 0), 3);
	Entity copiedSpine = Child(copiedHips, 0);
	EXPECT_NE(copiedHips.GetUUID(), Child(Child(root, 0), 3).GetUUID());
	EXPECT_EQ(Child(copy, 1).GetComponent<SubmeshComponent>().BoneEntityIds,
	          (std::vector<UUID>{ copiedHips.GetUUID(), copiedSpine.GetUUID(), UUID(0) }));
}

} // namespace Vorna
