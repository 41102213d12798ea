#include "Vorna/Scene/Prefab.h"

#include "Vorna/Asset/AssetManager.h"
#include "Vorna/Scene/ComponentStableName.h"
#include "Vorna/Scene/Components.h"
#include "Vorna/Scene/EntityTemplates.h"
#include "Vorna/Scene/PhysicsComponents.h"
#include "Vorna/Scene/PrefabManager.h"
#include "Vorna/Scene/Scene.h"

#include "Asset/AssetManager/EditorAssetTestProject.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <yaml-cpp/yaml.h>

#include <string>
#include <vector>

namespace Vorna::TestSupport {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

Entity ChildOf(Entity entity, size_t index)
{
	return entity.GetScene()->GetEntityWithUUID(entity.Children().at(index));
}

std::vector<Entity> SceneRoots(Scene& scene)
{
	std::vector<Entity> roots;
	for (auto [uuid, entity] : scene.GetEntityMap())
	{
		if (!entity.GetParent())
			roots.push_back(entity);
	}
	return roots;
}

// A project whose "Prefabs/Robot.vprefab" holds "Prefab_Root" → "Robot" (a box collider) → "Arm"
// → "Hand", with one instance of it in an editor scene.
class PrefabRebuildTest : public EditorAssetProjectTest
{
protected:
	void SetUp() override
	{
		EditorAssetProjectTest::SetUp();
		OpenProject();
		m_Scene = Ref<Scene>::Create("Level", true);
		Ref<Scene> sources = Ref<Scene>::Create("Sources", true);
		Entity robot = sources->CreateEntity("Robot");
		robot.AddComponent<BoxColliderComponent>();
		Entity arm = sources->CreateChildEntity(robot, "Arm");
		sources->CreateChildEntity(arm, "Hand");
		m_Prefab = m_Manager->CreateOrReplaceAsset<Prefab>("Prefabs/Robot.vprefab");
		Entity entities[] = { robot };
		m_Prefab->CreatePrefabFromEntities(entities);
		ASSERT_TRUE(m_Prefab->WriteFile());
		m_Instance = m_Scene->Instantiate(m_Prefab);
	}

	void TearDown() override
	{
		m_Prefab = nullptr;
		m_Scene = nullptr;
		EditorAssetProjectTest::TearDown();
	}

	static std::string AppLog() { return ReadLogFile("APP.log"); }

	// The tags of a prefab file's entities.
	std::vector<std::string> FileTags(const std::filesystem::path& relative) const
	{
		std::vector<std::string> tags;
		for (const YAML::Node& entity : YAML::LoadFile((m_AssetDirectory / relative).string())["Prefab"])
			tags.push_back(entity["TagComponent"]["Tag"].as<std::string>());
		std::sort(tags.begin(), tags.end());
		return tags;
	}

	Ref<Scene> m_Scene;
	Ref<Prefab> m_Prefab;
	Entity m_Instance;
};

TEST_F(PrefabRebuildTest, ALostPrefabIsRestoredUnderAFreeSafeNameAndTheInstanceRelinked)
{
	struct Case
	{
		const char* Tag;
		const char* ExpectedFile;
	};
	for (const Case& test : { Case { "Robot", "Prefabs/Robot (01).vprefab" }, Case { "", "Prefabs/Restored-Prefab.vprefab" },
	                          Case { "../x", "Prefabs/___x.vprefab" }, Case { "a/b\\c\n", "Prefabs/a_b_c_.vprefab" } })
	{
		SCOPED_TRACE(test.Tag);
		Entity instance = m_Scene->Instantiate(m_Prefab);
		instance.GetComponent<TagComponent>().Tag = test.Tag;
		const UUID lost = 5555;
		instance.GetComponent<PrefabComponent>().Prefab = lost;
		const UUID oldID = instance.GetUUID();

		m_Scene->RebuildPrefabEntity(instance);
		EXPECT_THAT(AppLog(), HasSubstr(fmt::format("Rebuilding prefab entity {}", oldID)));
		EXPECT_THAT(AppLog(), HasSubstr("Prefab asset handle 5555 is not valid in the asset manager"));
		ASSERT_TRUE(std::filesystem::exists(m_AssetDirectory / test.ExpectedFile));
		const AssetHandle restored = m_Manager->GetAssetHandleFromFilePath(test.ExpectedFile);
		ASSERT_NE(restored, AssetHandle(0));
		EXPECT_FALSE(m_Scene->TryGetEntityWithUUID(oldID));
		const std::vector<UUID>& roots = m_Scene->GetPrefabManager().GetInstances().at(restored);
		ASSERT_EQ(roots.size(), 1u);
		Entity rebuilt = m_Scene->GetEntityWithUUID(roots[0]);
		EXPECT_EQ(rebuilt.Name(), std::filesystem::path(test.ExpectedFile).stem().string());
		for (Entity entity : { rebuilt, ChildOf(rebuilt, 0), ChildOf(ChildOf(rebuilt, 0), 0) })
			EXPECT_EQ(entity.GetComponent<PrefabComponent>().Prefab, restored);
		m_Scene->DestroyEntity(rebuilt);
	}
}

TEST_F(PrefabRebuildTest, AKnownPrefabIsOverwrittenAndTheInstanceReplacedInPlace)
{
	Entity shelf = m_Scene->CreateEntity("Shelf");
	Entity instance = m_Scene->InstantiateChild(m_Prefab, shelf);
	m_Scene->CreateChildEntity(shelf, "Book");
	instance.GetComponent<TransformComponent>().Translation = { 1.0f, 2.0f, 3.0f };
	Entity robot = ChildOf(instance, 0);
	robot.GetComponent<BoxColliderComponent>().Friction = 0.75f;
	robot.GetComponent<PrefabComponent>().SetComponentOverridden(ComponentStableHashOf<BoxColliderComponent>());

	const UUID oldID = instance.GetUUID();
	m_Scene->GetPrefabManager().RebuildPrefab(instance, false);
	EXPECT_EQ(m_Manager->GetAssetHandleFromFilePath("Prefabs/Robot.vprefab"), m_Prefab->Handle) << "the handle stays";
	const YAML::Node file = YAML::LoadFile((m_AssetDirectory / "Prefabs/Robot.vprefab").string());
	bool found = false;
	for (const YAML::Node& entity : file["Prefab"])
	{
		if (entity["BoxColliderComponent"])
			found = entity["BoxColliderComponent"]["Friction"].as<float>() == 0.75f;
	}
	EXPECT_TRUE(found) << "the file holds the instance's values";

	Entity replaced = ChildOf(shelf, 1);
	EXPECT_NE(replaced.GetUUID(), oldID);
	EXPECT_EQ(ChildOf(shelf, 0).Name(), "Book") << "the new instance goes to the end of its parent's children";
	EXPECT_EQ(replaced.GetComponent<TransformComponent>().Translation, glm::vec3(1.0f, 2.0f, 3.0f));
	EXPECT_EQ(ChildOf(replaced, 0).GetComponent<BoxColliderComponent>().Friction, 0.75f);
	EXPECT_TRUE(ChildOf(replaced, 0).GetComponent<PrefabComponent>().OverriddenComponentHashes.empty());
}

TEST_F(PrefabRebuildTest, AnInstanceWithoutARootMarkGetsANewRootOnlyWhenAsked)
{
	for (bool reconstruct : { true, false })
	{
		SCOPED_TRACE(reconstruct);
		// An instance made from an older prefab: its top is the robot itself, without Root.
		Entity robot = ChildOf(m_Scene->Instantiate(m_Prefab), 0);
		m_Scene->UnparentEntity(robot, false);
		robot.GetComponent<TransformComponent>().Translation = { 4.0f, 1.5f, 4.0f };
		robot.GetComponent<PrefabComponent>().SetRoot(false);

		m_Scene->GetPrefabManager().RebuildPrefab(robot, reconstruct);
		Ref<Prefab> rebuilt = AssetManager::GetAsset<Prefab>(m_Prefab->Handle);
		ASSERT_TRUE(rebuilt);
		Entity root = rebuilt->GetRootEntity();
		EXPECT_EQ(root.GetComponent<PrefabComponent>().Flags, PrefabFlags(PrefabFlag_Root | PrefabFlag_IgnoringUpdates));
		EXPECT_EQ(root.Name(), reconstruct ? "Prefab_Root" : "Robot");
		if (reconstruct)
		{
			EXPECT_EQ(ChildOf(root, 0).GetComponent<TransformComponent>().Translation, glm::vec3(0.0f, 1.5f, 0.0f));
		}
	}
}

TEST_F(PrefabRebuildTest, AFailedWriteLeavesTheInstance)
{
	const UUID id = m_Instance.GetUUID();
	std::filesystem::remove(m_AssetDirectory / "Prefabs/Robot.vprefab");
	std::filesystem::create_directories(m_AssetDirectory / "Prefabs/Robot.vprefab/in the way");
	m_Scene->GetPrefabManager().RebuildPrefab(m_Instance, true);
	EXPECT_TRUE(m_Scene->TryGetEntityWithUUID(id));
	EXPECT_THAT(AppLog(), HasSubstr("the instance was not replaced"));

	// A push whose write fails reaches no other instance either.
	Entity other = m_Scene->Instantiate(m_Prefab);
	ChildOf(m_Instance, 0).GetComponent<BoxColliderComponent>().Friction = 0.3f;
	m_Prefab->Update(m_Instance, true);
	EXPECT_EQ(ChildOf(other, 0).GetComponent<BoxColliderComponent>().Friction, BoxColliderComponent().Friction);
	EXPECT_THAT(AppLog(), HasSubstr("its other instances were not updated"));

	m_Prefab->Update(m_Scene->CreateEntity("Loose"), true);
	EXPECT_THAT(AppLog(), HasSubstr("is not part of an instance of prefab"));
	m_Scene->GetPrefabManager().RebuildPrefab(Entity(), true);
	EXPECT_THAT(AppLog(), HasSubstr("Cannot rebuild prefab for invalid entity or entity without PrefabComponent"));
}

TEST_F(PrefabRebuildTest, APushReachesTheFileAndAnUnchangedPushWritesNothing)
{
	Entity other = m_Scene->Instantiate(m_Prefab);
	const auto path = m_AssetDirectory / "Prefabs/Robot.vprefab";
	const auto before = std::filesystem::last_write_time(path);
	std::filesystem::last_write_time(path, before - std::chrono::hours(1));
	m_Prefab->Update(m_Instance, true);
	EXPECT_EQ(std::filesystem::last_write_time(path), before - std::chrono::hours(1)) << "nothing to push, nothing written";

	ChildOf(ChildOf(m_Instance, 0), 0).GetComponent<TagComponent>().Tag = "Gripper";
	m_Prefab->Update(m_Instance, true);
	EXPECT_THAT(FileTags("Prefabs/Robot.vprefab"), ElementsAre("Gripper", "Hand", "Prefab_Root", "Robot"));
	EXPECT_EQ(ChildOf(ChildOf(other, 0), 0).Name(), "Gripper");
}

TEST_F(PrefabRebuildTest, RevertingAChildReturnsItsSubtreeAndLeavesItsSiblings)
{
	Entity robot = ChildOf(m_Instance, 0);
	Entity arm = ChildOf(robot, 0);
	Entity hand = ChildOf(arm, 0);
	Entity sibling = m_Scene->CreateChildEntity(robot, "Sensor");
	arm.GetComponent<TagComponent>().Tag = "Edited arm";
	hand.GetComponent<TransformComponent>().Translation.x = 7.0f;
	robot.GetComponent<BoxColliderComponent>().Friction = 0.2f;

	m_Scene->RevertPrefabEntity(arm);
	EXPECT_THAT(AppLog(), HasSubstr(fmt::format("Reverting prefab entity {}", arm.GetUUID())));
	EXPECT_EQ(arm.Name(), "Arm");
	EXPECT_EQ(hand.GetComponent<TransformComponent>().Translation.x, 0.0f);
	EXPECT_EQ(robot.GetComponent<BoxColliderComponent>().Friction, 0.2f) << "its parent keeps its edit";
	EXPECT_TRUE(sibling.IsValid());
}

TEST_F(PrefabRebuildTest, ARevertWithoutAPrefabChangesNothing)
{
	Ref<TextAsset> text = m_Manager->CreateOrReplaceAsset<TextAsset>("Scripts/Note.cs", "note");
	struct Case
	{
		const char* Name;
		UUID Handle;
		const char* Message;
	};
	for (const Case& test : { Case { "unknown handle", UUID(6666), "as the prefab asset is not valid in the asset manager" },
	                          Case { "another asset type", text->Handle, "the asset is not a prefab" } })
	{
		SCOPED_TRACE(test.Name);
		Entity arm = ChildOf(ChildOf(m_Instance, 0), 0);
		arm.GetComponent<TagComponent>().Tag = "Edited arm";
		arm.GetComponent<PrefabComponent>().Prefab = test.Handle;
		m_Scene->RevertPrefabEntity(arm);
		EXPECT_THAT(AppLog(), HasSubstr(fmt::format("Cannot revert entity {} to prefab {}", arm.GetUUID(), test.Handle)));
		EXPECT_THAT(AppLog(), HasSubstr(test.Message));
		EXPECT_EQ(arm.Name(), "Edited arm");
	}
}

} // namespace
} // namespace Vorna::TestSupport
