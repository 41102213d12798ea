#include "Script/Managed/ScriptGlueFixture.h"

#include "Vorna/Core/Log.h"
#include "Vorna/Core/SyncPointSystem.h"
#include "Vorna/Project/Project.h"
#include "Vorna/Renderer/MaterialAsset.h"
#include "Vorna/Scene/Components.h"
#include "Vorna/Scene/EntityTemplates.h"
#include "Vorna/Scene/Prefab.h"
#include "Vorna/Scene/Scene.h"
#include "Vorna/Scene/ScriptComponent.h"
#include "Vorna/Script/ScriptEngine.h"

#include "Support/FakeAssetManager.h"
#include "Support/LogFiles.h"

#include "Tessel/ManagedObject.h"
#include "Tessel/Type.h"

#include <glm/gtc/constants.hpp>
#include <glm/gtc/quaternion.hpp>
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace Vorna {
namespace {

using ScriptGlueTest::BoundCoreAssembly;

// A playing scene ("Level1") that managed scripts act on, in a project whose assets are a prefab
// (root "Crate" with child "Lid", the root at (5, 0, 0)) and a material standing for any asset
// that is neither prefab nor scene.
class SceneCallsTests : public ::testing::Test
{
protected:
	static void SetUpTestSuite() { Log::Init(); }

	void SetUp() override
	{
		const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
		m_Folder = std::filesystem::temp_directory_path() / (std::string(test->test_suite_name()) + "." + test->name());
		std::filesystem::remove_all(m_Folder);
		std::filesystem::create_directories(m_Folder / "Assets");
		m_Assets = Ref<TestSupport::FakeAssetManager>::Create();
		Ref<Project> project = Ref<Project>::Create();
		project->GetConfig().ProjectDirectory = m_Folder;
		Project::SetActiveState(project, m_Assets);

		auto prefab = Ref<Prefab>::Create();
		Entity crate = prefab->GetScene()->CreateEntity("Crate");
		crate.GetComponent<TransformComponent>().Translation = { 5.0f, 0.0f, 0.0f };
		prefab->GetScene()->CreateChildEntity(crate, "Lid");
		Add(prefab, PrefabHandle);
		Add(Ref<MaterialAsset>::Create(), TextureHandle);

		m_Scene = Ref<Scene>::Create("Level1");
		m_Scene->SetSceneTransitionCallback([this](UUID scene) { Transitions.push_back(scene); });
	}

	void TearDown() override
	{
		if (m_Scene->IsPlaying())
			m_Scene->OnRuntimeStop();
		ScriptEngine::GetMutable().SetSceneContext(nullptr);
		m_Scene = nullptr;
		Project::SetActiveState(nullptr, nullptr);
		std::error_code error;
		std::filesystem::remove_all(m_Folder, error);
	}

	void Add(Ref<Asset> asset, UUID handle)
	{
		asset->Handle = handle;
		m_Assets->Known[handle] = asset;
	}

	// Entities of the scene with this tag.
	std::vector<Entity> Tagged(const std::string& tag)
	{
		std::vector<Entity> found;
		for (ECS::EntityHandle handle : m_Scene->GetAllEntitiesWith<TagComponent>())
		{
			if (m_Scene->GetRegistry().get<TagComponent>(handle).Tag == tag)
				found.emplace_back(handle, m_Scene.Raw());
		}
		return found;
	}

	// The "[Scripting]" error lines logged so far.
	static std::vector<std::string> ScriptingErrors()
	{
		std::vector<std::string> lines;
		const std::string log = TestSupport::ReadLogFile("VORNA.log");
		for (size_t start = 0, end; start < log.size(); start = end + 1)
		{
			end = log.find('\n', start);
			if (end == std::string::npos)
				end = log.size();
			const std::string line = log.substr(start, end - start);
			if (line.find("[Scripting]") != std::string::npos)
				lines.push_back(line);
		}
		return lines;
	}

	const UUID PrefabHandle = 7001, TextureHandle = 7002;
	std::filesystem::path m_Folder; // the project's folder
	Ref<TestSupport::FakeAssetManager> m_Assets;
	Ref<Scene> m_Scene;
	std::vector<UUID> Transitions;
};

TEST_F(SceneCallsTests, ScriptBuildsReparentsInstantiatesAndDestroysOnAPlayingScene)
{
	BoundCoreAssembly bound;
	const Tessel::Type& scripts = bound.Scripts->GetType("ScriptGlueTests.SceneCallScripts");

	// Another entity's script object, as the scene runtime would have made it.
	Entity counterEntity = m_Scene->CreateEntity("Counter");
	Tessel::ManagedObject counter = bound.Scripts->GetType("ScriptGlueTests.Counter").CreateInstance(uint64_t(counterEntity.GetUUID()));
	ASSERT_TRUE(counter.IsValid());
	counterEntity.AddComponent<ScriptComponent>().ManagedInstance = ManagedObject(counter.GetHandle());
	m_Scene->OnRuntimeStart();

	EXPECT_EQ(scripts.InvokeStaticMethod<int32_t>("BuildScene", uint64_t(PrefabHandle), uint64_t(counterEntity.GetUUID())), 1023);
	EXPECT_TRUE(ScriptingErrors().empty());

	// The queued destruction happens with the step's late work.
	ASSERT_EQ(Tagged("B").size(), 1u);
	m_Scene->RunPostUpdateQueue();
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
	int atPrefabPlace = 0, atGivenPlace = 0, scaled = 0;
	for (const Entity& crate : crates)
	{
		const TransformComponent& transform = crate.GetComponent<TransformComponent>();
		EXPECT_TRUE(crate.GetComponent<PrefabComponent>().IsRoot());
		EXPECT_EQ(crate.GetComponent<PrefabComponent>().Prefab, PrefabHandle);
		EXPECT_EQ(crate.GetComponent<RelationshipComponent>().Children.size(), 1u);
		atPrefabPlace += transform.Translation == glm::vec3(5.0f, 0.0f, 0.0f) && transform.Scale == glm::vec3(1.0f);
		atGivenPlace += transform.Translation == glm::vec3(1.0f, 2.0f, 3.0f) && transform.Scale == glm::vec3(1.0f);
		const glm::quat quarterTurn = glm::angleAxis(glm::half_pi<float>(), glm::vec3(0.0f, 1.0f, 0.0f));
		scaled += transform.Translation == glm::vec3(0.0f) && transform.Scale == glm::vec3(2.0f)
			&& std::abs(glm::dot(transform.GetRotation(), quarterTurn)) > 0.99999f;
	}
	EXPECT_EQ(atPrefabPlace, 1);
	EXPECT_EQ(atGivenPlace, 1);
	EXPECT_EQ(scaled, 1);

	EXPECT_FLOAT_EQ(m_Scene->GetTimeScale(), 0.5f);
	EXPECT_EQ(m_Scene->GetTimeManager().GetMode(), TimeManager::Mode::HighPerformanceDeterministic);
}

TEST_F(SceneCallsTests, SceneManagerNamesScenesByAssetHandleAndPathInsideTheAssetFolder)
{
	BoundCoreAssembly bound;
	const Tessel::Type& scripts = bound.Scripts->GetType("ScriptGlueTests.SceneCallScripts");
	std::filesystem::create_directories(m_Folder / "Assets" / "Scenes");
	std::ofstream(m_Folder / "Assets" / "Scenes" / "Next.vnscene") << "Scene: Next\n";
	const UUID nextScene = 7003;
	Add(Ref<Scene>::Create("Next"), nextScene);
	m_Scene->OnRuntimeStart();

	EXPECT_EQ(scripts.InvokeStaticMethod<int32_t>("SwitchScene", uint64_t(nextScene), uint64_t(m_Scene->GetUUID())), 15);
	EXPECT_EQ(Transitions, (std::vector<UUID> { nextScene, nextScene }));
	EXPECT_TRUE(ScriptingErrors().empty());
}

TEST_F(SceneCallsTests, TimeSyncFollowsTheFiftyHertzRunner)
{
	BoundCoreAssembly bound;
	const Tessel::Type& scripts = bound.Scripts->GetType("ScriptGlueTests.SceneCallScripts");
	SceneSettings::RunnerBindSettings& sync = m_Scene->GetSettings().UpdateSyncPointSystemSettings;
	sync.Enabled = true;
	sync.Registration.RunnerName = "Robot";
	sync.Registration.RunnerFrequency = 50.0;

	EXPECT_EQ(scripts.InvokeStaticMethod<int64_t>("SyncIndex"), 0) << "no scene yet";
	m_Scene->OnRuntimeStart();
	EXPECT_EQ(scripts.InvokeStaticMethod<int64_t>("SyncIndex"), 0);
	EXPECT_FALSE(scripts.InvokeStaticMethod<bool>("AtSyncPoint"));
	EXPECT_DOUBLE_EQ(scripts.InvokeStaticMethod<double>("SyncHz"), 50.0);

	m_Scene->OnUpdateRuntime(0.021f); // one 20 ms step
	EXPECT_EQ(scripts.InvokeStaticMethod<int64_t>("SyncIndex"), 1);
}

TEST_F(SceneCallsTests, IdentifierHashesThroughTheRuntime)
{
	BoundCoreAssembly bound;
	const Tessel::Type& scripts = bound.Scripts->GetType("ScriptGlueTests.SceneCallScripts");
	EXPECT_EQ(scripts.InvokeStaticMethod<uint32_t>("IdentifierOf", int32_t(0)), 0x050C5D1Fu);
	EXPECT_EQ(scripts.InvokeStaticMethod<uint32_t>("IdentifierOf", int32_t(1)), 0x6A33DC51u);
}

TEST_F(SceneCallsTests, MisusedCallsAnswerTheirDefaultAndLogOneErrorEach)
{
	BoundCoreAssembly bound;
	const Tessel::Type& scripts = bound.Scripts->GetType("ScriptGlueTests.SceneCallScripts");
	Entity bare = m_Scene->CreateEntity("Bare");
	Entity parent = m_Scene->CreateEntity("Parent");
	Entity child = m_Scene->CreateEntity("Child");
	child.SetParent(parent);
	const uint64_t stale = 4242;
	m_Scene->OnRuntimeStart();

	EXPECT_EQ(scripts.InvokeStaticMethod<int32_t>("Misuse", stale, uint64_t(bare.GetUUID()), uint64_t(parent.GetUUID()), uint64_t(child.GetUUID()),
	                                              uint64_t(TextureHandle)),
	          0x3FFF);

	// Still playing, nothing changed; the hierarchy is still a forest.
	EXPECT_TRUE(m_Scene->IsPlaying());
	EXPECT_EQ(parent.GetParentUUID(), UUID(0));
	EXPECT_EQ(child.GetParentUUID(), parent.GetUUID());
	EXPECT_EQ(m_Scene->GetTimeManager().GetMode(), m_Scene->GetSettings().SceneTimeMode);
	EXPECT_FLOAT_EQ(m_Scene->GetTimeScale(), 1.0f);
	EXPECT_TRUE(Transitions.empty());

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
	const std::vector<std::string> lines = ScriptingErrors();
	ASSERT_EQ(lines.size(), expected.size()) << ::testing::PrintToString(lines);
	for (size_t index = 0; index < expected.size(); ++index)
		EXPECT_NE(lines[index].find(expected[index]), std::string::npos) << lines[index];
}

TEST_F(SceneCallsTests, CallsWithoutASceneAnswerTheirDefault)
{
	BoundCoreAssembly bound;
	const Tessel::Type& scripts = bound.Scripts->GetType("ScriptGlueTests.SceneCallScripts");
	EXPECT_EQ(scripts.InvokeStaticMethod<int32_t>("WithoutScene", uint64_t(77)), 7);
	const std::vector<std::string> lines = ScriptingErrors();
	ASSERT_EQ(lines.size(), 3u) << ::testing::PrintToString(lines);
	EXPECT_NE(lines[0].find("Scene_CreateEntity: no scene is running"), std::string::npos);
	EXPECT_NE(lines[1].find("Entity_GetParent (entity 77): no scene is running"), std::string::npos);
	EXPECT_NE(lines[2].find("Scene_GetEntities: no scene is running"), std::string::npos);
}

} // namespace
} // namespace Vorna
