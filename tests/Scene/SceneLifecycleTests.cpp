#include "Vorna/Scene/Scene.h"

#include "Vorna/Core/Application.h"
#include "Vorna/Data/ExternalActionGate.h"
#include "Vorna/Scene/EntityTemplates.h"
#include "Vorna/Scene/PhysicsWorldComponents.h"
#include "Vorna/Scene/SceneEvents.h"
#include "Vorna/Scene/ScriptComponent.h"
#include "Vorna/Script/ScriptEngine.h"
#include "Vorna/Script/ScriptHost.h"

#include "PlaySceneFixture.h"
#include "Support/HeadlessApplication.h"
#include "Support/LogFiles.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <set>

namespace Vorna {

namespace {

// A managed runtime that records, in order, what the engine asks of it: "create A", "A.OnCreate",
// "A.OnUpdate", "destroy A", "tick" (the managed timer). Objects are named after the entity whose
// UUID their constructor received.
class RecordingScriptHost : public ScriptHost
{
public:
	std::set<UUID> ClientClasses;
	std::set<UUID> ServerClasses;
	std::map<UUID, std::string> EntityNames;
	std::vector<std::string> Calls;
	// Runs inside every method call, as a script body would.
	std::function<void(UUID entity, std::string_view method)> OnInvoke;

	bool IsClientScript(UUID scriptClass) const override { return ClientClasses.contains(scriptClass); }
	bool IsServerScript(UUID scriptClass) const override { return ServerClasses.contains(scriptClass); }
	std::vector<ScriptFieldInfo> GetFields(UUID) const override { return { { 1, "Speed", DataType::Float, false } }; }

	ManagedObject CreateObject(UUID, uint64_t constructorArgument, const EntityScriptStorage&) override
	{
		Calls.push_back("create " + EntityNames[UUID(constructorArgument)]);
		m_Objects.push_back(UUID(constructorArgument));
		return ManagedObject(reinterpret_cast<void*>(m_Objects.size()));
	}
	void DestroyObject(const ManagedObject& object) override { Calls.push_back("destroy " + EntityNames[EntityOf(object)]); }
	void InvokeMethod(const ManagedObject& object, std::string_view method, const ScriptArgument&) override
	{
		Calls.push_back(EntityNames[EntityOf(object)] + "." + std::string(method));
		if (OnInvoke)
			OnInvoke(EntityOf(object), method);
	}
	bool InvokeStaticMethod(std::string_view type, std::string_view method, float) override
	{
		Calls.push_back(std::string(type) + "." + std::string(method));
		return true;
	}

private:
	UUID EntityOf(const ManagedObject& object) const { return m_Objects.at(reinterpret_cast<uintptr_t>(object.GetHandle()) - 1); }

	std::vector<UUID> m_Objects;
};

// An application on a null window that records every event it is sent, with what a listener sees
// of the scene at that moment.
class RecordingApplication : public Application
{
public:
	explicit RecordingApplication(const ApplicationSpecification& specification) : Application(specification) {}

	void OnEvent(Event& event) override
	{
		std::string line = event.ToString();
		if (auto* sceneEvent = dynamic_cast<SceneEvent*>(&event))
		{
			Scene& scene = *sceneEvent->GetScene();
			line += fmt::format(" playing={} simulating={} worlds={} gate={}", scene.IsPlaying(), scene.IsSimulating(),
				bool(scene.GetPhysicsScene()), ExternalActionGate::IsGateActive());
		}
		Events.push_back(line);
	}

	std::vector<std::string> Events;
};

std::vector<std::string> Runners(const Scene& scene)
{
	std::vector<std::string> runners;
	for (const TimeManager::RunnerConfig& runner : scene.GetTimeManager().GetActiveRunnerConfigs())
		runners.push_back(fmt::format("{} {}", runner.Name, runner.Frequency));
	return runners;
}

} // namespace

// A recording application and script runtime, and the Client script class "Mover".
class SceneLifecycleTest : public TestSupport::PlaySceneFixture
{
protected:
	void SetUp() override
	{
		PlaySceneFixture::SetUp();
		m_Application = std::make_unique<RecordingApplication>(TestSupport::HeadlessApplicationSpecification());
		auto host = std::make_unique<RecordingScriptHost>();
		Host = host.get();
		Host->ClientClasses.insert(Mover);
		ScriptEngine::GetMutable().SetHost(std::move(host));
	}

	void TearDown() override
	{
		StopIfRunning(m_Scene);
		ScriptEngine::GetMutable().SetHost(nullptr);
		m_Application.reset();
		PlaySceneFixture::TearDown();
	}

	// An entity with a script of `scriptClass` whose values are stored in the scene.
	Entity CreateScripted(Scene& scene, const std::string& name, UUID scriptClass)
	{
		Entity entity = scene.CreateEntity(name);
		entity.AddComponent<ScriptComponent>().ScriptID = scriptClass;
		scene.GetScriptStorage().InitializeEntityStorage(scriptClass, entity.GetUUID());
		Host->EntityNames[entity.GetUUID()] = name;
		return entity;
	}

	std::vector<std::string>& Events() { return m_Application->Events; }

	const UUID Mover = UUID(1001);
	RecordingScriptHost* Host = nullptr;
	std::unique_ptr<RecordingApplication> m_Application;
};

TEST_F(SceneLifecycleTest, PlayOfAClientCopySendsTheEventsAroundItsWorldsAndStopClosesTheGateFirst)
{
	Ref<Scene> copy = Ref<Scene>::Create();
	GetScene().CopyTo(copy, EntityDomain::Client);
	ExternalActionGate::SetGateActive(true);

	copy->OnRuntimeStart();
	EXPECT_THAT(Runners(*copy), ::testing::ElementsAre("Robot 50", "Capture 30", "SyncPoint 10"));
	copy->OnRuntimeStop();

	EXPECT_THAT(Events(), ::testing::ElementsAre("ScenePreStartEvent: Level1 playing=true simulating=true worlds=false gate=true",
		"ScenePostStartEvent: Level1 playing=true simulating=true worlds=true gate=true",
		"ScenePreStopEvent: Level1 playing=true simulating=true worlds=true gate=false",
		"ScenePostStopEvent: Level1 playing=false simulating=false worlds=false gate=false"));
	Entity sceneEntity = copy->GetSceneEntity();
	EXPECT_FALSE(sceneEntity.HasComponent<PhysicsSceneComponent>());
	EXPECT_FALSE(sceneEntity.HasComponent<Box2DWorldComponent>());

	const std::string log = TestSupport::ReadLogFile("VORNA.log");
	EXPECT_THAT(log, ::testing::HasSubstr("[Scene] Starting scene Level1"));
	EXPECT_THAT(log, ::testing::HasSubstr("[Sync] SyncPointSystem bound: runner='SyncPoint' id=2 requestedHz=10 actualHz=10"));
	EXPECT_THAT(TestSupport::ReadLogFile("APP.log"), ::testing::HasSubstr("OnRuntimeStart Called"));
}

TEST_F(SceneLifecycleTest, EveryScriptExistsBeforeTheFirstOnCreate)
{
	CreateScripted(GetScene(), "A", Mover);
	CreateScripted(GetScene(), "B", Mover);
	CreateScripted(GetScene(), "Stale", UUID(404)); // a class the assemblies no longer have

	GetScene().OnRuntimeStart();
	GetScene().OnUpdateRuntime(0.021f); // one robot step
	GetScene().OnRuntimeStop();

	// Start and stop walk the entities in handle order; the update passes walk the script
	// components from the last to the first.
	EXPECT_THAT(Host->Calls, ::testing::ElementsAre("create A", "create B", "A.OnCreate", "B.OnCreate",
		"Vorna.Timer.Internal_Tick", "B.OnUpdate", "A.OnUpdate", "Vorna.Timer.Internal_Tick", "B.OnLateUpdate", "A.OnLateUpdate",
		"A.OnDestroy", "destroy A", "B.OnDestroy", "destroy B"));
	EXPECT_THAT(TestSupport::ReadLogFile("APP.log"), ::testing::HasSubstr("[Scripting] Entity 'Stale' (ID="));
	EXPECT_FALSE(ScriptEngine::GetInstance().GetSceneContext()) << "a stopped scene is not kept alive";
}

TEST_F(SceneLifecycleTest, AScriptAddedDuringPlayEndsWithoutAnInstance)
{
	GetScene().OnRuntimeStart();
	CreateScripted(GetScene(), "Added", Mover);
	GetScene().OnRuntimeStop();
	EXPECT_TRUE(Host->Calls.empty());
}

TEST_F(SceneLifecycleTest, FreeStepsFrameTheFixedStepsOnlyWhenEnabled)
{
	CreateScripted(GetScene(), "A", Mover);
	GetScene().GetSettings().FreeStepEnabled = true;
	GetScene().GetSettings().OnLateUpdateSettings.Enabled = false;
	GetScene().OnRuntimeStart();
	Host->Calls.clear();
	GetScene().OnUpdateRuntime(0.021f);

	EXPECT_THAT(Host->Calls, ::testing::ElementsAre("Vorna.Timer.Internal_Tick", "A.OnFreePreUpdate", "Vorna.Timer.Internal_Tick", "A.OnUpdate",
		"Vorna.Timer.Internal_Tick", "A.OnFreePostUpdate"));
}

TEST_F(SceneLifecycleTest, SimulateRunsNoScripts)
{
	CreateScripted(GetScene(), "A", Mover);

	GetScene().OnSimulationStart();
	EXPECT_FALSE(GetScene().IsPlaying());
	GetScene().OnUpdateRuntime(0.1f);
	GetScene().OnSimulationStop();

	EXPECT_TRUE(Host->Calls.empty());
	EXPECT_THAT(Events(), ::testing::ElementsAre("ScenePreStartEvent: Level1 playing=false simulating=false worlds=false gate=false",
		"ScenePostStartEvent: Level1 playing=false simulating=true worlds=true gate=false",
		"ScenePreStopEvent: Level1 playing=false simulating=true worlds=true gate=false",
		"ScenePostStopEvent: Level1 playing=false simulating=false worlds=false gate=false"));
}

TEST_F(SceneLifecycleTest, AScriptClassThatBecameValidAfterLoadingStartsWithDefaults)
{
	Entity late = GetScene().CreateEntity("Late");
	late.AddComponent<ScriptComponent>().ScriptID = Mover; // no stored values: the class was unknown at load
	Host->EntityNames[late.GetUUID()] = "Late";

	GetScene().OnRuntimeStart();

	EXPECT_THAT(Host->Calls, ::testing::ElementsAre("create Late", "Late.OnCreate"));
	const EntityScriptStorage* storage = GetScene().GetScriptStorage().TryGetEntityStorage(late.GetUUID());
	ASSERT_TRUE(storage);
	EXPECT_THAT(storage->FieldOrder, ::testing::ElementsAre(1u));
	EXPECT_THAT(TestSupport::ReadLogFile("VORNA.log"), ::testing::HasSubstr("Entity Late isn't in script storage"));
}

TEST_F(SceneLifecycleTest, ScriptsMayDestroyEntitiesDuringTheirPass)
{
	Entity a = CreateScripted(GetScene(), "A", Mover);
	Entity b = CreateScripted(GetScene(), "B", Mover);
	Entity c = CreateScripted(GetScene(), "C", Mover);
	const UUID aID = a.GetUUID();
	GetScene().OnRuntimeStart();

	// C runs first and destroys A and B at once; the pass goes on without them.
	Host->OnInvoke = [&](UUID entity, std::string_view method) {
		if (method == "OnUpdate" && entity == c.GetUUID())
		{
			GetScene().DestroyEntity(a);
			GetScene().DestroyEntity(b.GetUUID());
		}
	};
	Host->Calls.clear();
	GetScene().OnUpdateRuntime(0.021f);

	EXPECT_THAT(Host->Calls, ::testing::ElementsAre("Vorna.Timer.Internal_Tick", "C.OnUpdate", "A.OnDestroyInternal", "B.OnDestroyInternal",
		"Vorna.Timer.Internal_Tick", "C.OnLateUpdate"));
	EXPECT_FALSE(GetScene().GetScriptStorage().HasEntityStorage(aID)) << "the script's values went with it";
}

TEST_F(SceneLifecycleTest, ThePlayCopyTakesTheScriptValuesOfItsEntities)
{
	Entity client = CreateScripted(GetScene(), "Client", Mover);
	Entity server = CreateScripted(GetScene(), "Server", Mover);
	server.Domain() = EntityDomain::Server;
	GetScene().GetScriptStorage().TryGetEntityStorage(client.GetUUID())->Fields.at(1).Value = { std::byte(1), std::byte(2), std::byte(3), std::byte(4) };

	Ref<Scene> copy = Ref<Scene>::Create();
	GetScene().CopyTo(copy, EntityDomain::Client);

	const EntityScriptStorage* copied = copy->GetScriptStorage().TryGetEntityStorage(client.GetUUID());
	ASSERT_TRUE(copied);
	EXPECT_EQ(copied->Fields.at(1).Value.size(), 4u);
	EXPECT_FALSE(copy->GetScriptStorage().HasEntityStorage(server.GetUUID()));
}

TEST(SceneEventTest, NamesAndCategories)
{
	Ref<Scene> scene = Ref<Scene>::Create("Level1");
	const ScenePreStartEvent preStart(scene);
	const ScenePostStopEvent postStop(scene);
	EXPECT_EQ(preStart.ToString(), "ScenePreStartEvent: Level1");
	EXPECT_STREQ(preStart.GetName(), "ScenePreStart");
	EXPECT_EQ(uint32_t(preStart.GetEventType()), 21u);
	EXPECT_EQ(uint32_t(postStop.GetEventType()), 24u);
	EXPECT_EQ(preStart.GetCategoryFlags(), 33u);
	EXPECT_FALSE(preStart.Handled);
}

} // namespace Vorna
