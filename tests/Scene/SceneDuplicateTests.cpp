#include "Vorna/Scene/Scene.h"

#include "Vorna/Animation/AnimationGraph/AnimationGraph.h"
#include "Vorna/Scene/AnimationComponents.h"
#include "Vorna/Scene/Components.h"
#include "Vorna/Scene/EntityTemplates.h"
#include "Vorna/Scene/MeshComponents.h"
#include "Vorna/Scene/PhysicsComponents.h"
#include "Vorna/Scene/PrefabManager.h"
#include "Vorna/Scene/ScriptComponent.h"
#include "Vorna/Script/ScriptEngine.h"

#include "SceneTestSupport.h"
#include "Support/MetadataScriptHost.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Vorna {

// Shelf (a root) holds Crate, which holds Lid and Hinge; Crate sits at (1, 2, 3) under Shelf.
class SceneDuplicateTest : public TestSupport::SceneFixture
{
protected:
	void SetUp() override
	{
		SceneFixture::SetUp();
		Shelf = GetScene().CreateEntity("Shelf");
		Crate = GetScene().CreateChildEntity(Shelf, "Crate");
		Lid = GetScene().CreateChildEntity(Crate, "Lid");
		Hinge = GetScene().CreateChildEntity(Crate, "Hinge");
		Crate.GetComponent<TransformComponent>().Translation = { 1.0f, 2.0f, 3.0f };
	}

	std::vector<std::string> ChildNames(Entity entity)
	{
		std::vector<std::string> names;
		for (UUID id : entity.Children())
			names.push_back(GetScene().GetEntityWithUUID(id).Name());
		return names;
	}

	// Marks `entity` as a part of an instance of `prefab` (the instance root when `root`).
	static void Link(Entity entity, UUID prefab, bool root)
	{
		PrefabComponent& link = entity.AddComponent<PrefabComponent>();
		link.Prefab = prefab;
		link.Entity = entity.GetUUID();
		link.SetRoot(root);
	}

	Entity Shelf, Crate, Lid, Hinge;
};

TEST_F(SceneDuplicateTest, CopiesTheSubtreeInOrderAsTheLastChildOfTheSameParent)
{
	Entity extra = GetScene().CreateChildEntity(Shelf, "Extra");
	const size_t before = GetScene().GetEntityMap().size();

	Entity copy = GetScene().DuplicateEntity(Crate);

	EXPECT_EQ(GetScene().GetEntityMap().size(), before + 3);
	EXPECT_NE(copy.GetUUID(), Crate.GetUUID());
	EXPECT_EQ(copy.Name(), "Crate");
	EXPECT_EQ(copy.GetComponent<TransformComponent>().Translation, glm::vec3(1.0f, 2.0f, 3.0f));
	EXPECT_EQ(copy.GetParentUUID(), Shelf.GetUUID());
	EXPECT_THAT(Shelf.Children(), testing::ElementsAre(Crate.GetUUID(), extra.GetUUID(), copy.GetUUID()));
	EXPECT_THAT(ChildNames(copy), testing::ElementsAre("Lid", "Hinge"));
	EXPECT_THAT(Crate.Children(), testing::ElementsAre(Lid.GetUUID(), Hinge.GetUUID())) << "the source keeps its children";
	for (UUID child : copy.Children())
		EXPECT_EQ(GetScene().GetEntityWithUUID(child).GetParentUUID(), copy.GetUUID());
}

TEST_F(SceneDuplicateTest, ARootsCopyIsARootAndMaterialOverridesAreItsOwn)
{
	StaticMeshComponent& mesh = Shelf.AddComponent<StaticMeshComponent>();
	mesh.MaterialTable.Table->SetMaterial(0, UUID(77));

	Entity copy = GetScene().DuplicateEntity(Shelf);
	copy.GetComponent<StaticMeshComponent>().MaterialTable.Table->SetMaterial(0, UUID(88));

	EXPECT_EQ(copy.GetParentUUID(), UUID(0));
	EXPECT_EQ(uint64_t(Shelf.GetComponent<StaticMeshComponent>().MaterialTable.Table->GetMaterial(0)), 77u);
	EXPECT_THAT(ChildNames(copy), testing::ElementsAre("Crate"));
}

TEST_F(SceneDuplicateTest, APrefabRootsCopyIsANewInstanceWithLinksOfItsOwn)
{
	const UUID prefab = 4242;
	Link(Crate, prefab, true);
	Link(Lid, prefab, false);
	GetScene().GetPrefabManager().RegisterEntity(prefab, Crate.GetUUID());

	Entity copy = GetScene().DuplicateEntity(Crate);

	EXPECT_THAT(GetScene().GetPrefabManager().GetInstances().at(prefab), testing::ElementsAre(Crate.GetUUID(), copy.GetUUID()));
	ASSERT_TRUE(copy.HasComponent<PrefabComponent>());
	EXPECT_EQ(copy.GetComponent<PrefabComponent>().Entity, copy.GetUUID());
	Entity lidCopy = GetScene().GetEntityWithUUID(copy.Children()[0]);
	ASSERT_TRUE(lidCopy.HasComponent<PrefabComponent>());
	EXPECT_EQ(lidCopy.GetComponent<PrefabComponent>().Entity, lidCopy.GetUUID());
	EXPECT_FALSE(GetScene().GetEntityWithUUID(copy.Children()[1]).HasComponent<PrefabComponent>()) << "Hinge had no link";
}

TEST_F(SceneDuplicateTest, ALonePartOfAnInstanceLosesItsLinkUnlessItIsANestedRoot)
{
	const UUID outer = 1, nested = 2;
	Link(Crate, outer, false);
	Link(Lid, nested, true);
	Link(Hinge, outer, false);

	Entity copy = GetScene().DuplicateEntity(Crate, false);

	EXPECT_FALSE(copy.HasComponent<PrefabComponent>());
	Entity lidCopy = GetScene().GetEntityWithUUID(copy.Children()[0]);
	Entity hingeCopy = GetScene().GetEntityWithUUID(copy.Children()[1]);
	EXPECT_TRUE(lidCopy.HasComponent<PrefabComponent>()) << "a nested prefab root stays an instance";
	EXPECT_THAT(GetScene().GetPrefabManager().GetInstances().at(nested), testing::ElementsAre(lidCopy.GetUUID()));
	EXPECT_FALSE(hingeCopy.HasComponent<PrefabComponent>());
}

TEST_F(SceneDuplicateTest, AColliderWithoutBodyGetsOneOnlyInARunningScene)
{
	Ref<Scene> edited = Ref<Scene>::Create("Edited", true);
	for (const Ref<Scene>& scene : { m_Scene, edited })
	{
		Entity source = scene->CreateEntity("Wall");
		source.AddComponent<BoxColliderComponent>();
		Entity copy = scene->DuplicateEntity(source);
		EXPECT_EQ(copy.HasComponent<RigidBodyComponent>(), !scene->IsEditorScene()) << scene->GetName();
		EXPECT_FALSE(source.HasComponent<RigidBodyComponent>());
	}
}

TEST_F(SceneDuplicateTest, TheCopyHasItsOwnScriptValuesAndNoLiveScriptObject)
{
	const UUID scriptClass = 99;
	auto host = std::make_unique<TestSupport::MetadataScriptHost>();
	host->Client[scriptClass].Fields[7] = TestSupport::MakeFieldMetadata("Speed", DataType::Int, 0);
	ScriptEngine::GetMutable().SetHost(std::move(host));
	ScriptComponent& script = Crate.AddComponent<ScriptComponent>();
	script.ScriptID = scriptClass;
	script.ManagedInstance = ManagedObject(reinterpret_cast<void*>(0x1234));
	ScriptStorage& storage = GetScene().GetScriptStorage();
	storage.InitializeEntityStorage(scriptClass, Crate.GetUUID());
	storage.TryGetEntityStorage(Crate.GetUUID())->Fields[7] = FieldStorage{ "Speed", nullptr, DataType::Int, false, { std::byte{ 5 } }, {} };

	Entity copy = GetScene().DuplicateEntity(Crate);

	EXPECT_FALSE(copy.GetComponent<ScriptComponent>().ManagedInstance.IsValid());
	EntityScriptStorage* copied = storage.TryGetEntityStorage(copy.GetUUID());
	ASSERT_NE(copied, nullptr);
	EXPECT_EQ(copied->ScriptID, scriptClass);
	ASSERT_TRUE(copied->Fields.contains(7));
	copied->Fields[7].Value[0] = std::byte{ 9 };
	EXPECT_EQ(storage.TryGetEntityStorage(Crate.GetUUID())->Fields[7].Value[0], std::byte{ 5 });
	ScriptEngine::GetMutable().SetHost(nullptr);
}

TEST_F(SceneDuplicateTest, AnAnimatedCopyRunsAGraphOfItsOwn)
{
	auto shared = Ref<AnimationGraph::AnimationGraph>::Create(UUID(5), 3u);
	Crate.AddComponent<AnimationComponent>().AnimationGraphInstance = shared;

	Entity copy = GetScene().DuplicateEntity(Crate);

	const Ref<AnimationGraph::AnimationGraph>& own = copy.GetComponent<AnimationComponent>().AnimationGraphInstance;
	ASSERT_TRUE(own);
	EXPECT_NE(own, shared);
	own->RaiseEvent(Identifier("Step"));
	EXPECT_EQ(shared->GetQueuedEventCount(), 0u);
}

TEST_F(SceneDuplicateTest, TheCopyHasNoTaskList)
{
	Crate.AddComponent<TaskComponent>().Tasks.push_back(TaskDef{ "Stack", {} });

	Entity copy = GetScene().DuplicateEntity(Crate);

	EXPECT_FALSE(copy.HasComponent<TaskComponent>());
	EXPECT_EQ(Crate.GetComponent<TaskComponent>().Tasks.size(), 1u);
}

TEST_F(SceneDuplicateTest, ADanglingChildIdIsSkipped)
{
	Crate.Children().push_back(UUID(123456789));

	Entity copy = GetScene().DuplicateEntity(Crate);

	EXPECT_THAT(ChildNames(copy), testing::ElementsAre("Lid", "Hinge"));
}

} // namespace Vorna
