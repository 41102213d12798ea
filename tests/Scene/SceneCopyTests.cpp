#include "Vorna/Scene/Scene.h"

#include "Vorna/Scene/AnimationComponents.h"
#include "Vorna/Scene/Components.h"
#include "Vorna/Scene/EntityTemplates.h"
#include "Vorna/Scene/PhysicsComponents.h"
#include "Vorna/Scene/PrefabManager.h"

#include "SceneTestSupport.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <set>

namespace Vorna {

namespace {

std::set<std::string> Names(Scene& scene)
{
	std::set<std::string> names;
	for (const auto& [id, entity] : scene.GetEntityMap())
		names.insert(entity.Name());
	return names;
}

} // namespace

// An edited scene with entities of every domain: the Client "Robot" with a Client child "Arm" and
// a Server child "Sensor", and a "Shared" entity of the Both domain.
class SceneCopyTest : public TestSupport::SceneFixture
{
protected:
	void SetUp() override
	{
		Log::Init();
		m_Scene = Ref<Scene>::Create("Edited", true);
		Robot = GetScene().CreateEntity("Robot");
		Arm = GetScene().CreateChildEntity(Robot, "Arm");
		Sensor = GetScene().CreateChildEntity(Robot, "Sensor");
		Sensor.Domain() = EntityDomain::Server;
		Shared = GetScene().CreateEntity("Shared");
		Shared.Domain() = EntityDomain::Both;
	}

	// A fresh scene with the default constructor arguments, filled from the edited one.
	Ref<Scene> CopyForPlay()
	{
		Ref<Scene> copy = Ref<Scene>::Create();
		GetScene().CopyTo(copy, EntityDomain::Client);
		return copy;
	}

	Entity Robot, Arm, Sensor, Shared;
};

TEST_F(SceneCopyTest, KeepsExactlyTheEntitiesOfTheDomainWithTheirIdentityAndLinks)
{
	Ref<Scene> copy = CopyForPlay();

	EXPECT_EQ(Names(*copy), (std::set<std::string>{ "Robot", "Arm" })) << "Server and Both entities are left out";
	EXPECT_NE(copy->GetUUID(), GetScene().GetUUID());
	EXPECT_EQ(copy->GetName(), "Edited");
	EXPECT_FALSE(copy->IsEditorScene());

	Entity robot = copy->GetEntityWithUUID(Robot.GetUUID());
	Entity arm = copy->GetEntityWithUUID(Arm.GetUUID());
	EXPECT_THAT(robot.Children(), ::testing::ElementsAre(Arm.GetUUID(), Sensor.GetUUID())) << "links to left-out entities stay";
	EXPECT_EQ(arm.GetParent(), robot);
}

TEST_F(SceneCopyTest, CopiesComponentsAsIndependentValuesAndDropsTasks)
{
	Robot.GetComponent<TransformComponent>().Translation = { 1.0f, 2.0f, 3.0f };
	Robot.AddComponent<MetadataComponent>().Data = "payload 7";
	Robot.AddComponent<RigidBodyComponent>().Mass = 5.0f;
	Robot.AddComponent<BoxColliderComponent>().HalfSize = { 1.0f, 2.0f, 3.0f };
	Robot.AddComponent<TaskComponent>().Tasks.push_back({ "Pick", {} });
	Arm.AddComponent<CharacterControllerComponent>().StepOffset = 0.3f;
	Arm.AddComponent<RigidBody2DComponent>().Mass = 2.0f;
	Sensor.AddComponent<BoxColliderComponent>();
	Arm.AddComponent<PrefabComponent>().Prefab = UUID(99);
	GetScene().GetPrefabManager().RegisterEntity(UUID(99), Arm.GetUUID());

	Ref<Scene> copy = CopyForPlay();
	Entity robot = copy->GetEntityWithUUID(Robot.GetUUID());
	Entity arm = copy->GetEntityWithUUID(Arm.GetUUID());

	EXPECT_EQ(robot.GetComponent<TransformComponent>().Translation, glm::vec3(1.0f, 2.0f, 3.0f));
	EXPECT_EQ(robot.GetComponent<MetadataComponent>().Data, "payload 7");
	EXPECT_EQ(robot.GetComponent<RigidBodyComponent>().Mass, 5.0f);
	EXPECT_EQ(robot.GetComponent<BoxColliderComponent>().HalfSize, glm::vec3(1.0f, 2.0f, 3.0f));
	EXPECT_FALSE(robot.HasComponent<TaskComponent>()) << "play copies drop tasks";
	EXPECT_EQ(arm.GetComponent<CharacterControllerComponent>().StepOffset, 0.3f);
	EXPECT_EQ(arm.GetComponent<RigidBody2DComponent>().Mass, 2.0f);
	EXPECT_EQ(copy->GetRegistry().storage<BoxColliderComponent>().size(), 1u) << "the Server entity's collider stays behind";
	EXPECT_THAT(copy->GetPrefabManager().GetInstances().at(UUID(99)), ::testing::ElementsAre(Arm.GetUUID()));
	EXPECT_EQ(copy->GetPrefabManager().GetScene(), copy.Raw());

	robot.GetComponent<TransformComponent>().Translation.x = 50.0f;
	robot.GetComponent<MetadataComponent>().Data = "changed";
	EXPECT_EQ(Robot.GetComponent<TransformComponent>().Translation.x, 1.0f);
	EXPECT_EQ(Robot.GetComponent<MetadataComponent>().Data, "payload 7");
}

TEST_F(SceneCopyTest, AnimatedEntitiesRunTheirOwnGraphInThePlayCopy)
{
	auto shared = Ref<AnimationGraph::AnimationGraph>::Create(UUID(5), 3u);
	Robot.AddComponent<AnimationComponent>().AnimationGraphInstance = shared;

	Ref<Scene> copy = CopyForPlay();
	const Ref<AnimationGraph::AnimationGraph>& played = copy->GetEntityWithUUID(Robot.GetUUID()).GetComponent<AnimationComponent>().AnimationGraphInstance;
	ASSERT_TRUE(played);
	EXPECT_NE(played, shared);
	EXPECT_EQ(played->GetMeshHandle(), UUID(5));

	played->RaiseEvent(Identifier("Step"));
	EXPECT_EQ(played->GetQueuedEventCount(), 1u);
	EXPECT_EQ(shared->GetQueuedEventCount(), 0u) << "playing never changes the edited scene's graph";
	EXPECT_EQ(shared->GetReferenceCount(), 2u) << "held by the edited scene and this test, not by the copy";
}

TEST_F(SceneCopyTest, CopiesSettingsRunnersAndViewport)
{
	GetScene().GetSettings().Box2DSettings.Enabled = true;
	GetScene().GetSettings().ObserverConfig.OutputDirectory = "Recordings";
	GetScene().GetTimeManager().GetOrCreateRunner(200.0, "Fast");
	GetScene().GetTimeManager().SetMode(TimeManager::Mode::HighPerformanceDeterministic);
	GetScene().SetViewportBounds(10, 20, 650, 500);

	Ref<Scene> copy = CopyForPlay();

	EXPECT_TRUE(copy->GetSettings().Box2DSettings.Enabled);
	EXPECT_EQ(copy->GetSettings().ObserverConfig.OutputDirectory, "Recordings");
	EXPECT_EQ(copy->GetTimeManager().GetMode(), TimeManager::Mode::HighPerformanceDeterministic);
	std::vector<std::string> runners;
	for (const TimeManager::RunnerConfig& runner : copy->GetTimeManager().GetActiveRunnerConfigs())
		runners.push_back(fmt::format("{} {}", runner.Name, runner.Frequency));
	EXPECT_THAT(runners, ::testing::ElementsAre("Robot 50", "Capture 30", "Fast 200"));
	EXPECT_EQ(copy->GetViewportWidth(), 640);
	EXPECT_EQ(copy->GetViewportHeight(), 480);

	copy->GetSettings().ObserverConfig.OutputDirectory = "Elsewhere";
	EXPECT_EQ(GetScene().GetSettings().ObserverConfig.OutputDirectory, "Recordings");
}

} // namespace Vorna
