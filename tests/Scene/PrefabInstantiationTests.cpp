#include "Vorna/Scene/PrefabInstantiation.h"

#include "Vorna/Scene/Components.h"
#include "Vorna/Scene/EntityTemplates.h"
#include "Vorna/Scene/PhysicsComponents.h"
#include "Vorna/Scene/Prefab.h"
#include "Vorna/Scene/PrefabManager.h"
#include "Vorna/Scene/Scene.h"

#include "SceneTestSupport.h"

#include <gtest/gtest.h>

#include <vector>

namespace Vorna::TestSupport {
namespace {

// A prefab "Crate" (a rigid body, at (5, 0, 0)) with the child "Lid" at (0, 1, 0).
class PrefabInstantiationTest : public SceneFixture
{
protected:
	void SetUp() override
	{
		SceneFixture::SetUp();
		m_Prefab = Ref<Prefab>::Create();
		m_Prefab->Handle = UUID(9001);
		Scene& templates = *m_Prefab->GetScene();
		m_Crate = templates.CreateEntity("Crate");
		m_Crate.GetComponent<TransformComponent>().Translation = { 5.0f, 0.0f, 0.0f };
		m_Crate.AddComponent<RigidBodyComponent>().Mass = 3.0f;
		m_Lid = templates.CreateChildEntity(m_Crate, "Lid");
		m_Lid.GetComponent<TransformComponent>().Translation = { 0.0f, 1.0f, 0.0f };
	}

	size_t EntityCount() { return GetScene().GetEntityMap().size(); }

	Ref<Prefab> m_Prefab;
	Entity m_Crate;
	Entity m_Lid;
};

TEST_F(PrefabInstantiationTest, AnInstanceIsALinkedCopyOfTheWholeTreeWithItsOwnIDs)
{
	Entity root = InstantiatePrefab(GetScene(), m_Prefab);
	ASSERT_TRUE(root);
	EXPECT_EQ(root.Name(), "Crate");
	EXPECT_EQ(root.GetComponent<RigidBodyComponent>().Mass, 3.0f);
	EXPECT_EQ(root.GetComponent<TransformComponent>().Translation, glm::vec3(5.0f, 0.0f, 0.0f));
	EXPECT_NE(root.GetUUID(), m_Crate.GetUUID());
	ASSERT_EQ(root.Children().size(), 1u);
	Entity lid = GetScene().TryGetEntityWithUUID(root.Children()[0]);
	ASSERT_TRUE(lid);
	EXPECT_EQ(lid.Name(), "Lid");
	EXPECT_NE(lid.GetUUID(), m_Lid.GetUUID());
	ExpectNear(GetScene().GetWorldSpaceTransform(lid).Translation, { 5.0f, 1.0f, 0.0f });

	const PrefabComponent& rootLink = root.GetComponent<PrefabComponent>();
	const PrefabComponent& lidLink = lid.GetComponent<PrefabComponent>();
	EXPECT_TRUE(rootLink.IsRoot());
	EXPECT_FALSE(lidLink.IsRoot());
	EXPECT_EQ(rootLink.SourceEntity, m_Crate.GetUUID());
	EXPECT_EQ(lidLink.SourceEntity, m_Lid.GetUUID());
	EXPECT_EQ(lidLink.Prefab, m_Prefab->Handle);
	EXPECT_EQ(GetScene().GetPrefabManager().GetInstances().at(m_Prefab->Handle), std::vector<UUID> { root.GetUUID() });
	EXPECT_EQ(m_Prefab->GetScene()->GetEntityMap().size(), 2u) << "the prefab's own entities stay as they are";
}

TEST_F(PrefabInstantiationTest, NothingIsMadeFromAnEmptyPrefabOrForAParentOfAnotherScene)
{
	const size_t before = EntityCount();
	EXPECT_FALSE(InstantiatePrefab(GetScene(), Ref<Prefab>::Create()));
	EXPECT_FALSE(InstantiatePrefab(GetScene(), nullptr));
	EXPECT_EQ(EntityCount(), before);

	// A parent that is not an entity of the scene is ignored: the instance is a root.
	Ref<Scene> other = Ref<Scene>::Create("Other");
	Entity stranger = other->CreateEntity("Stranger");
	const glm::vec3 translation(1.0f, 2.0f, 3.0f);
	Entity root = InstantiateChildPrefab(GetScene(), m_Prefab, stranger, &translation);
	ASSERT_TRUE(root);
	EXPECT_EQ(root.GetParentUUID(), UUID(0));
	EXPECT_TRUE(stranger.Children().empty());
	EXPECT_EQ(root.GetComponent<TransformComponent>().Translation, translation);
}

} // namespace
} // namespace Vorna::TestSupport
