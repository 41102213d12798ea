#include "Vorna/Scene/Prefab.h"

#include "Vorna/Asset/PrefabSerializer.h"
#include "Vorna/Editor/EditorApplicationSettings.h"
#include "Vorna/Renderer/MaterialTable.h"
#include "Vorna/Scene/Components.h"
#include "Vorna/Scene/EntityTemplates.h"
#include "Vorna/Scene/MeshComponents.h"
#include "Vorna/Scene/MujocoComponents.h"
#include "Vorna/Scene/PrefabManager.h"
#include "Vorna/Scene/Renderer2DComponents.h"
#include "Vorna/Scene/Scene.h"
#include "Vorna/Scene/ScriptComponent.h"
#include "Vorna/Script/ScriptEngine.h"

#include "Asset/AssetManager/EditorAssetTestProject.h"
#include "SceneTestSupport.h"
#include "Support/FakeAssetManager.h"
#include "Support/MetadataScriptHost.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <yaml-cpp/yaml.h>

#include <string>
#include <vector>

namespace Vorna::TestSupport {
namespace {

using ::testing::ElementsAre;

Entity ChildOf(Entity entity, size_t index)
{
	return entity.GetScene()->GetEntityWithUUID(entity.Children().at(index));
}

std::vector<std::string> ChildNames(Entity entity)
{
	std::vector<std::string> names;
	for (UUID child : entity.Children())
		names.push_back(entity.GetScene()->GetEntityWithUUID(child).Name());
	return names;
}

// Source entities in a scene of their own, and prefabs filled from them without files.
class PrefabCreationTest : public SceneFixture
{
protected:
	Entity Source(const std::string& name, glm::vec3 translation, Entity parent = {})
	{
		Entity entity = GetScene().CreateChildEntity(parent, name);
		entity.GetComponent<TransformComponent>().Translation = translation;
		return entity;
	}

	static Ref<Prefab> NewPrefab(uint64_t handle)
	{
		Ref<Prefab> prefab = Ref<Prefab>::Create();
		prefab->Handle = handle;
		return prefab;
	}
};

TEST_F(PrefabCreationTest, OneEntityWithTwoChildrenBecomesACentredLinkedCopyUnderPrefabRoot)
{
	Entity arm = Source("Arm", { 2.0f, 5.0f, 4.0f });
	Source("Upper", { 0.0f, 1.0f, 0.0f }, arm);
	Source("Lower", { 0.0f, 2.0f, 0.0f }, arm);
	Ref<Prefab> prefab = NewPrefab(500);
	Entity arms[] = { arm };
	Entity root = prefab->CreatePrefabFromEntities(arms);

	EXPECT_EQ(root.Name(), "Prefab_Root");
	EXPECT_EQ(root.GetParentUUID(), UUID(0));
	const PrefabComponent& rootLink = root.GetComponent<PrefabComponent>();
	EXPECT_EQ(rootLink.Flags, PrefabFlags(3));
	EXPECT_EQ(rootLink.SourceEntity, root.GetUUID());
	EXPECT_EQ(rootLink.Prefab, UUID(500));
	ASSERT_THAT(ChildNames(root), ElementsAre("Arm"));
	Entity copy = ChildOf(root, 0);
	EXPECT_EQ(copy.GetComponent<TransformComponent>().Translation, glm::vec3(0.0f, 5.0f, 0.0f));
	EXPECT_THAT(ChildNames(copy), ElementsAre("Upper", "Lower"));
	for (Entity entity : { copy, ChildOf(copy, 0), ChildOf(copy, 1) })
	{
		SCOPED_TRACE(entity.Name());
		EXPECT_FALSE(GetScene().TryGetEntityWithUUID(entity.GetUUID())) << "a new UUID, not a source's";
		const PrefabComponent& link = entity.GetComponent<PrefabComponent>();
		EXPECT_EQ(link.Prefab, UUID(500));
		EXPECT_EQ(link.SourceEntity, entity.GetUUID());
		EXPECT_EQ(link.Flags, PrefabFlags(0));
	}
	EXPECT_EQ(arm.GetComponent<TransformComponent>().Translation, glm::vec3(2.0f, 5.0f, 4.0f)) << "the sources are not changed";
}

TEST_F(PrefabCreationTest, CopiesAreCentredOnTheMeanOfTheValidSources)
{
	struct Case
	{
		const char* Name;
		bool FirstStillValid;
		std::vector<glm::vec3> Expected;
	};
	for (const Case& test : { Case { "two entities", true, { { -1.0f, 0.0f, -3.0f }, { 1.0f, 1.0f, 3.0f } } },
	                          Case { "the first no longer valid", false, { { 0.0f, 1.0f, 0.0f } } } })
	{
		SCOPED_TRACE(test.Name);
		Entity first = Source("First", { 2.0f, 0.0f, 0.0f });
		Entity second = Source("Second", { 4.0f, 1.0f, 6.0f });
		if (!test.FirstStillValid)
			GetScene().DestroyEntity(first);
		Ref<Prefab> prefab = NewPrefab(501);
		Entity sources[] = { first, second };
		Entity root = prefab->CreatePrefabFromEntities(sources);
		ASSERT_EQ(root.Children().size(), test.Expected.size());
		for (size_t index = 0; index < test.Expected.size(); ++index)
			EXPECT_EQ(ChildOf(root, index).GetComponent<TransformComponent>().Translation, test.Expected[index]);
	}
}

TEST_F(PrefabCreationTest, InstancesAmongTheSourcesAreNestedOrGuardedAgainst)
{
	// Prefab 600 ("Wheel" with child "Hub"), one instance of it as a top-level source with a part
	// added locally, and one deep inside another source.
	Ref<Prefab> wheel = NewPrefab(600);
	Entity wheelSource = Source("Wheel", {});
	Source("Hub", {}, wheelSource);
	Entity wheelSources[] = { wheelSource };
	wheel->CreatePrefabFromEntities(wheelSources);
	Entity wheelInstance = GetScene().Instantiate(wheel);
	Entity localPart = Source("Sticker", {}, ChildOf(wheelInstance, 0));

	// A car made of that instance and a chassis.
	Entity chassis = Source("Chassis", {});
	Ref<Prefab> car = NewPrefab(700);
	Entity carSources[] = { wheelInstance, chassis };
	Entity carRoot = car->CreatePrefabFromEntities(carSources);
	Entity nestedRoot = ChildOf(carRoot, 0);
	const PrefabComponent& nestedLink = nestedRoot.GetComponent<PrefabComponent>();
	EXPECT_EQ(nestedLink.Prefab, UUID(600));
	EXPECT_EQ(nestedLink.SourceEntity, wheel->GetScene()->TryGetEntityWithTag("Prefab_Root").GetUUID());
	EXPECT_EQ(nestedLink.NestedPrefabEntityID, nestedRoot.GetUUID());
	EXPECT_TRUE(nestedLink.IsRoot());
	Entity nestedWheel = ChildOf(nestedRoot, 0);
	EXPECT_EQ(nestedWheel.GetComponent<PrefabComponent>().Prefab, UUID(600));
	EXPECT_EQ(nestedWheel.GetComponent<PrefabComponent>().SourceEntity, ChildOf(wheel->GetScene()->TryGetEntityWithTag("Prefab_Root"), 0).GetUUID());
	EXPECT_EQ(ChildOf(nestedWheel, 1).Name(), localPart.Name());
	EXPECT_EQ(ChildOf(nestedWheel, 1).GetComponent<PrefabComponent>().Prefab, UUID(700)) << "a part added locally belongs to the new prefab";

	// Refilling the wheel prefab from a tree that holds an instance of the wheel below its top:
	// that branch is refused once; a top-level instance of it is copied as an ordinary entity.
	Entity garage = Source("Garage", {});
	GetScene().InstantiateChild(wheel, garage);
	Source("Door", {}, garage);
	const size_t guardsBefore = CountOccurrences(ReadCoreLog(), "Infinite recursion guard");
	Ref<Prefab> refill = NewPrefab(600);
	Entity refillSources[] = { garage, wheelInstance };
	Entity refillRoot = refill->CreatePrefabFromEntities(refillSources);
	EXPECT_EQ(CountOccurrences(ReadCoreLog(), "Infinite recursion guard: Attempted to create a prefab from an entity that is already an instance of the same prefab - aborting."),
	          guardsBefore + 1);
	EXPECT_THAT(ChildNames(ChildOf(refillRoot, 0)), ElementsAre("Door"));
	Entity topInstance = ChildOf(refillRoot, 1);
	EXPECT_EQ(topInstance.GetComponent<PrefabComponent>().Flags, PrefabFlags(0));
	EXPECT_EQ(topInstance.GetComponent<PrefabComponent>().SourceEntity, topInstance.GetUUID());
}

TEST_F(PrefabCreationTest, MeshTablesAreCopiedTileTablesSharedAndReferencesFollowTheCopies)
{
	Entity body = Source("Body", {});
	Entity arm = Source("Arm", {}, body);
	body.AddComponent<StaticMeshComponent>();
	body.AddComponent<TileRendererComponent>();
	arm.AddComponent<MujocoEqualityComponent>().Body2Entity = body.GetUUID();

	Ref<Prefab> prefab = NewPrefab(800);
	Entity sources[] = { body };
	Entity copy = ChildOf(prefab->CreatePrefabFromEntities(sources), 0);
	copy.GetComponent<StaticMeshComponent>().MaterialTable->SetMaterial(0, UUID(31));
	EXPECT_FALSE(body.GetComponent<StaticMeshComponent>().MaterialTable->GetMaterials().contains(0)) << "the source's table is its own";
	EXPECT_EQ(copy.GetComponent<TileRendererComponent>().Materials[0].Raw(), body.GetComponent<TileRendererComponent>().Materials[0].Raw());
	EXPECT_EQ(ChildOf(copy, 0).GetComponent<MujocoEqualityComponent>().Body2Entity, copy.GetUUID()) << "the weld holds the prefab's own body";
	EXPECT_EQ(arm.GetComponent<MujocoEqualityComponent>().Body2Entity, body.GetUUID());
}

// Two small prefabs written to their file form and read back: a two-level "Wheel", and a "Car"
// holding a nested instance of it. Reading keeps the tree and every link, and the read car
// instantiates with the wheel registered under its own prefab.
TEST_F(PrefabCreationTest, TwoLevelAndNestedPrefabsSurviveTheirFiles)
{
	Ref<Prefab> wheel = NewPrefab(600);
	Entity wheelSource = Source("Wheel", {});
	Source("Hub", {}, wheelSource);
	Entity wheelSources[] = { wheelSource };
	wheel->CreatePrefabFromEntities(wheelSources);
	Ref<Prefab> car = NewPrefab(700);
	Entity carSources[] = { GetScene().Instantiate(wheel), Source("Chassis", {}) };
	car->CreatePrefabFromEntities(carSources);

	const PrefabSerializer serializer;
	for (const Ref<Prefab>& written : { wheel, car })
	{
		SCOPED_TRACE(written->Handle);
		Ref<Prefab> read = Ref<Prefab>::Create();
		read->Handle = written->Handle;
		ASSERT_TRUE(serializer.DeserializeFromYAML(serializer.SerializeToYAML(written), read));
		EXPECT_EQ(read->GetScene()->GetEntityMap().size(), written->GetScene()->GetEntityMap().size());
		for (auto [uuid, entity] : written->GetScene()->GetEntityMap())
		{
			Entity copy = read->GetScene()->TryGetEntityWithUUID(uuid);
			ASSERT_TRUE(copy);
			EXPECT_EQ(copy.Children(), entity.Children());
			const PrefabComponent& link = entity.GetComponent<PrefabComponent>();
			const PrefabComponent& readLink = copy.GetComponent<PrefabComponent>();
			EXPECT_EQ(std::tie(readLink.Prefab, readLink.SourceEntity, readLink.NestedPrefabEntityID, readLink.Flags),
			          std::tie(link.Prefab, link.SourceEntity, link.NestedPrefabEntityID, link.Flags));
		}
		if (written == car)
		{
			Ref<Scene> level = Ref<Scene>::Create("Level");
			Entity root = level->Instantiate(read);
			ASSERT_TRUE(root);
			EXPECT_THAT(level->GetPrefabManager().GetInstances().at(UUID(600)), ElementsAre(ChildOf(root, 0).GetUUID()));
			EXPECT_THAT(level->GetPrefabManager().GetInstances().at(UUID(700)), ElementsAre(root.GetUUID()));
		}
	}
}

// Prefabs that name each other through prefab fields of their scripts: the nested asset list
// expands each once and still merges what every one of them uses or misses.
TEST_F(PrefabCreationTest, PrefabsNamingEachOtherAreEachExpandedOnce)
{
	constexpr uint64_t Linker = 4000;
	auto host = std::make_unique<MetadataScriptHost>();
	host->Client[UUID(Linker)].Fields[1] = MakeFieldMetadata("Next", DataType::Prefab, 0, true);
	std::unique_ptr<ScriptHost> previousHost = ScriptEngine::GetMutable().SetHost(std::move(host));
	auto assets = Ref<FakeAssetManager>::Create();
	Project::SetActiveState(Ref<Project>::Create(), assets);

	// Prefab 1001 names 1002; 1002 names 1001 and 999, which the project does not have.
	auto makeLinked = [&](uint64_t handle, std::vector<uint64_t> next) {
		Ref<Prefab> prefab = NewPrefab(handle);
		Entity entity = prefab->GetScene()->CreateEntity("Linker");
		entity.AddComponent<ScriptComponent>().ScriptID = Linker;
		prefab->GetScene()->GetScriptStorage().InitializeEntityStorage(Linker, entity.GetUUID());
		FieldStorage& field = prefab->GetScene()->GetScriptStorage().TryGetEntityStorage(entity.GetUUID())->Fields.at(1);
		field.Resize(next.size());
		for (size_t index = 0; index < next.size(); ++index)
			field.SetValue(UUID(next[index]), index);
		assets->Known[handle] = prefab;
		return prefab;
	};
	Ref<Prefab> first = makeLinked(1001, { 1002 });
	makeLinked(1002, { 1001, 999 });

	const auto [used, missing] = first->GetAssetList(true);
	EXPECT_EQ(used, (std::unordered_set<AssetHandle> { 1001, 1002 }));
	EXPECT_EQ(missing, (std::unordered_set<AssetHandle> { 999 }));
	EXPECT_EQ(first->GetAssetList(false).first, (std::unordered_set<AssetHandle> { 1002 }));

	assets->Known.clear();
	Project::SetActiveState(nullptr, nullptr);
	ScriptEngine::GetMutable().SetHost(std::move(previousHost));
}

// Prefabs made from a real project: the file is written through the asset registry and the
// sources give way to an instance named after the file.
class PrefabFileTest : public EditorAssetProjectTest
{
protected:
	void SetUp() override
	{
		EditorAssetProjectTest::SetUp();
		OpenProject();
		m_Scene = Ref<Scene>::Create("Level", true);
		m_Prefab = m_Manager->CreateOrReplaceAsset<Prefab>("Crate.vprefab");
		m_First = MakeSource("Left", { 2.0f, 5.0f, 0.0f });
		m_Second = MakeSource("Right", { 4.0f, 7.0f, 6.0f });
		m_SourceChild = m_Scene->CreateChildEntity(m_First, "Handle").GetUUID();
	}

	void TearDown() override
	{
		EditorApplicationSettings::Get().InstantiatePrefabOnCreation = true;
		m_Prefab = nullptr;
		m_Scene = nullptr;
		EditorAssetProjectTest::TearDown();
	}

	Entity MakeSource(const std::string& name, glm::vec3 translation)
	{
		Entity entity = m_Scene->CreateEntity(name);
		entity.GetComponent<TransformComponent>().Translation = translation;
		return entity;
	}

	// The prefab file's entities by tag.
	std::map<std::string, YAML::Node> FileEntities() const
	{
		std::map<std::string, YAML::Node> entities;
		for (const YAML::Node& entity : YAML::LoadFile((m_AssetDirectory / "Crate.vprefab").string())["Prefab"])
			entities[entity["TagComponent"]["Tag"].as<std::string>()] = entity;
		return entities;
	}

	Ref<Scene> m_Scene;
	Ref<Prefab> m_Prefab;
	Entity m_First;
	Entity m_Second;
	UUID m_SourceChild;
};

TEST_F(PrefabFileTest, CreatingWritesTheFileAndReplacesTheSourcesByOneInstance)
{
	Entity sources[] = { m_First, m_Second };
	ASSERT_TRUE(m_Prefab->Create(sources, true));

	std::map<std::string, YAML::Node> file = FileEntities();
	ASSERT_TRUE(file.contains("Prefab_Root"));
	const YAML::Node root = file["Prefab_Root"];
	EXPECT_EQ(root["PrefabComponent"]["Flags"].as<int>(), 3);
	EXPECT_EQ(root["PrefabComponent"]["SourceEntity"].as<uint64_t>(), root["Entity"].as<uint64_t>());
	for (const auto& [tag, x, z] : { std::tuple { "Left", -1.0f, -3.0f }, std::tuple { "Right", 1.0f, 3.0f } })
	{
		SCOPED_TRACE(tag);
		const YAML::Node position = file.at(tag)["TransformComponent"]["Position"];
		EXPECT_EQ(position[0].as<float>(), x);
		EXPECT_EQ(position[2].as<float>(), z);
	}

	EXPECT_FALSE(m_First.IsValid());
	EXPECT_FALSE(m_Second.IsValid());
	EXPECT_FALSE(m_Scene->TryGetEntityWithUUID(m_SourceChild)) << "the sources go with their children";
	std::vector<Entity> roots;
	for (auto [uuid, entity] : m_Scene->GetEntityMap())
	{
		if (!entity.GetParent())
			roots.push_back(entity);
	}
	ASSERT_EQ(roots.size(), 1u);
	EXPECT_EQ(roots[0].Name(), "Crate");
	EXPECT_EQ(roots[0].GetComponent<TransformComponent>().Translation, glm::vec3(3.0f, 0.0f, 3.0f));
	EXPECT_THAT(m_Scene->GetPrefabManager().GetInstances().at(m_Prefab->Handle), ElementsAre(roots[0].GetUUID()));
}

TEST_F(PrefabFileTest, WithTheSettingOffOrAFailedWriteTheSourcesStay)
{
	Entity sources[] = { m_First, m_Second };
	EditorApplicationSettings::Get().InstantiatePrefabOnCreation = false;
	ASSERT_TRUE(m_Prefab->Create(sources, true));
	EXPECT_TRUE(FileEntities().contains("Left"));
	EXPECT_TRUE(m_First.IsValid() && m_Second.IsValid());

	// A folder where the file should be: the write fails and nothing is replaced.
	EditorApplicationSettings::Get().InstantiatePrefabOnCreation = true;
	std::filesystem::remove(m_AssetDirectory / "Crate.vprefab");
	std::filesystem::create_directories(m_AssetDirectory / "Crate.vprefab" / "in the way");
	EXPECT_FALSE(m_Prefab->Create(sources, true));
	EXPECT_TRUE(m_First.IsValid() && m_Second.IsValid());
	EXPECT_TRUE(m_Scene->GetPrefabManager().GetInstances().empty());
	EXPECT_NE(LogText().find("Failed to open prefab file for writing"), std::string::npos);
}

} // namespace
} // namespace Vorna::TestSupport
