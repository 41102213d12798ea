#include "Script/Scenes/ScriptSceneFixture.h"

#include "Vorna/Project/Project.h"
#include "Vorna/Renderer/MaterialAsset.h"
#include "Vorna/Scene/Components.h"
#include "Vorna/Scene/EntityTemplates.h"
#include "Vorna/Scene/Prefab.h"
#include "Vorna/Scene/SceneSettings.h"

#include "Support/FakeAssetManager.h"

#include <gmock/gmock.h>
#include <glm/gtc/constants.hpp>
#include <glm/gtc/quaternion.hpp>

#include <cmath>
#include <string>
#include <vector>

namespace Vorna {
namespace {

using ::testing::IsEmpty;

// Scripts of the scene and entity families on a playing scene, in a project whose assets are a
// prefab (root "Crate" at (5, 0, 0) with child "Lid") and a material standing for any asset that
// is neither prefab nor scene.
class SceneCallsSceneTest : public TestSupport::ScriptSceneTest
{
protected:
	void SetUp() override
	{
		ScriptSceneTest::SetUp();
		m_Assets = Ref<TestSupport::FakeAssetManager>::Create();
		Project::SetActiveState(Ref<Project>::Create(), m_Assets);
		auto prefab = Ref<Prefab>::Create();
		Entity crate = prefab->GetScene()->CreateEntity("Crate");
		crate.GetComponent<TransformComponent>().Translation = { 5.0f, 0.0f, 0.0f };
		Entity lid = prefab->GetScene()->CreateChildEntity(crate, "Lid");
		// Linked as a prefab made in the editor is: the top is the instance root.
		for (Entity entity : { crate, lid })
		{
			PrefabComponent& link = entity.AddComponent<PrefabComponent>();
			link.Prefab = PrefabHandle;
			link.SourceEntity = entity.GetUUID();
		}
		crate.GetComponent<PrefabComponent>().SetRoot(true);
		Add(prefab, PrefabHandle);
		Add(Ref<MaterialAsset>::Create(), TextureHandle);
		LoadScripts("SceneCallsScripts");
	}

	void TearDown() override
	{
		ScriptSceneTest::TearDown();
		Project::SetActiveState(nullptr, nullptr);
	}

	void Add(Ref<Asset> asset, UUID handle)
	{
		asset->Handle = handle;
		m_Assets->Known[handle] = asset;
	}

	// The scene's entities with this tag.
	std::vector<Entity> Tagged(const std::string& tag)
	{
		std::vector<Entity> found;
		for (ECS::EntityHandle handle : GetScene().GetAllEntitiesWith<TagComponent>())
		{
			if (GetScene().GetRegistry().get<TagComponent>(handle).Tag == tag)
				found.emplace_back(handle, &GetScene());
		}
		return found;
	}

	const UUID PrefabHandle = 7001, TextureHandle = 7002;
	Ref<TestSupport::FakeAssetManager> m_Assets;
};

TEST_F(SceneCallsSceneTest, AScriptBuildsReparentsInstantiatesAndDestroys)
{
	Entity counter = CreateScriptedEntity("Counter", "Tests.Counter");
	Entity builder = CreateScriptedEntity("Builder", "Tests.SceneBuilder");
	Field(builder, "Crate").SetValue(UUID(PrefabHandle));
	Field(builder, "CounterEntity").SetValue(UUID(counter.GetUUID()));

	Play();
	EXPECT_THAT(ScriptFailures(), IsEmpty());
	ASSERT_TRUE(LogContains("SceneBuilder done"));
	EXPECT_EQ(Field(counter, "Count").GetValue<int32_t>(), 1) << "the builder called the counter's own object";

	// The queued destruction happens with the step's late work.
	ASSERT_EQ(Tagged("B").size(), 1u);
	Step();
	EXPECT_TRUE(Tagged("B").empty());
	const Entity a = Tagged("A").at(0);
	EXPECT_TRUE(a.GetComponent<RelationshipComponent>().Children.empty()) << "the destroyed child left its parent's list";
	const Entity c = Tagged("C").at(0);
	EXPECT_EQ(c.GetParentUUID(), UUID(0));
	EXPECT_TRUE(c.GetComponent<RelationshipComponent>().Children.empty());

	// Three instances are left (the child instance went with DestroyAllChildren), each with its lid.
	const std::vector<Entity> crates = Tagged("Crate");
	ASSERT_EQ(crates.size(), 3u);
	EXPECT_EQ(Tagged("Lid").size(), 3u);
	const glm::quat quarterTurn = glm::angleAxis(glm::half_pi<float>(), glm::vec3(0.0f, 1.0f, 0.0f));
	int asInPrefab = 0, moved = 0, turnedAndScaled = 0;
	for (const Entity& crate : crates)
	{
		const TransformComponent& transform = crate.GetComponent<TransformComponent>();
		EXPECT_TRUE(crate.GetComponent<PrefabComponent>().IsRoot());
		EXPECT_EQ(crate.GetComponent<RelationshipComponent>().Children.size(), 1u);
		asInPrefab += transform.Translation == glm::vec3(5.0f, 0.0f, 0.0f) && transform.Scale == glm::vec3(1.0f);
		moved += transform.Translation == glm::vec3(1.0f, 2.0f, 3.0f) && transform.Scale == glm::vec3(1.0f);
		turnedAndScaled += transform.Translation == glm::vec3(0.0f) && transform.Scale == glm::vec3(2.0f)
			&& std::abs(glm::dot(transform.GetRotation(), quarterTurn)) > 0.99999f;
	}
	EXPECT_EQ(asInPrefab, 1);
	EXPECT_EQ(moved, 1);
	EXPECT_EQ(turnedAndScaled, 1);

	EXPECT_FLOAT_EQ(GetScene().GetTimeScale(), 0.5f);
	EXPECT_EQ(GetScene().GetTimeManager().GetMode(), TimeManager::Mode::HighPerformanceDeterministic);
}

TEST_F(SceneCallsSceneTest, MisusedCallsKeepPlayingAnswerTheirDefaultAndLogOneErrorEach)
{
	Entity bare = GetScene().CreateEntity("Bare");
	Entity parent = GetScene().CreateEntity("Parent");
	Entity child = GetScene().CreateEntity("Child");
	child.SetParent(parent);
	Entity misuser = CreateScriptedEntity("Misuser", "Tests.Misuser");
	const uint64_t stale = 4242;
	Field(misuser, "Stale").SetValue(stale);
	Field(misuser, "Bare").SetValue(UUID(bare.GetUUID()));
	Field(misuser, "Mother").SetValue(UUID(parent.GetUUID()));
	Field(misuser, "Child").SetValue(UUID(child.GetUUID()));
	Field(misuser, "Texture").SetValue(uint64_t(TextureHandle));

	Play(1);
	ASSERT_TRUE(LogContains("Misuser done"));
	EXPECT_TRUE(GetScene().IsPlaying());
	EXPECT_EQ(parent.GetParentUUID(), UUID(0));
	EXPECT_EQ(child.GetParentUUID(), parent.GetUUID());
	EXPECT_EQ(GetScene().GetTimeManager().GetMode(), GetScene().GetSettings().SceneTimeMode);
	EXPECT_FLOAT_EQ(GetScene().GetTimeScale(), 1.0f);

	const std::string staleText = "(entity " + std::to_string(stale) + ")";
	const std::vector<std::string> expected = {
		"Entity_GetParent " + staleText,
		"Entity_GetChildren " + staleText,
		"Entity_SetParent " + staleText,
		"Entity_HasComponent " + staleText,
		"Scene_DestroyEntity " + staleText,
		"ScriptComponent_GetInstance " + staleText,
		"ScriptComponent_GetInstance (entity " + std::to_string(bare.GetUUID()) + "): the entity has no ScriptComponent",
		"Scene_InstantiatePrefab: asset " + std::to_string(TextureHandle) + " is not a prefab",
		"Scene_InstantiateChildPrefab " + staleText,
		"SceneManager_LoadScene: asset " + std::to_string(TextureHandle) + " is not a scene",
		"Entity_SetParent (entity " + std::to_string(parent.GetUUID()) + "): entity " + std::to_string(parent.GetUUID()) + " is the entity itself",
		"Scene_SetSimulationMode: mode 3",
		"Scene_SetTimeScale: time scale",
		"SceneManager_IsSceneValid: \"../../etc/passwd\" leaves the project's asset folder",
		"Scene_GetChildrenIDs " + staleText,
		"Entity_RemoveComponent " + staleText,
	};
	// Every error is the engine's: the script's own checks all held.
	const std::vector<std::string> errors = ScriptFailures();
	ASSERT_EQ(errors.size(), expected.size()) << ::testing::PrintToString(errors);
	for (size_t index = 0; index < expected.size(); ++index)
		EXPECT_NE(errors[index].find(expected[index]), std::string::npos) << errors[index];
}

TEST_F(SceneCallsSceneTest, TimeSyncCountsTheTicksOfTheFiftyHertzRunner)
{
	SceneSettings::RunnerBindSettings& sync = GetScene().GetSettings().UpdateSyncPointSystemSettings;
	sync.Enabled = true;
	sync.Registration.RunnerName = "Robot";
	sync.Registration.RunnerFrequency = 50.0;
	Entity reader = CreateScriptedEntity("Reader", "Tests.SyncReader");

	Play(3);
	EXPECT_THAT(ScriptFailures(), IsEmpty());
	EXPECT_DOUBLE_EQ(Field(reader, "Hz").GetValue<double>(), 50.0);
	EXPECT_EQ(Field(reader, "LastIndex").GetValue<int64_t>() - Field(reader, "FirstIndex").GetValue<int64_t>(), 2);
	EXPECT_TRUE(Field(reader, "SawSyncPoint").GetValue<bool>());
}

} // namespace
} // namespace Vorna
