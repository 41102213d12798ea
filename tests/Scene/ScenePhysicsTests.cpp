#include "Vorna/Scene/Scene.h"

#include "Vorna/Animation/AnimationGraph/AnimationGraph.h"
#include "Vorna/Core/StepContext.h"
#include "Vorna/Physics/CharacterController.h"
#include "Vorna/Scene/AnimationComponents.h"

#include "Vorna/Scene/Components.h"
#include "Vorna/Scene/EntityTemplates.h"
#include "Vorna/Scene/PhysicsComponents.h"
#include "Vorna/Scene/PhysicsWorldComponents.h"
#include "Vorna/Scene/PrefabManager.h"

#include "PlaySceneFixture.h"

#include <box2d/b2_body.h>
#include <box2d/b2_circle_shape.h>
#include <box2d/b2_fixture.h>
#include <box2d/b2_polygon_shape.h>
#include <box2d/b2_world.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace Vorna {

namespace {

// Half extents and centre of a box fixture, from its four vertices.
struct Box2DShape
{
	glm::vec2 HalfExtents;
	glm::vec2 Centre;
};

Box2DShape ReadBox(const b2Fixture& fixture)
{
	const auto& polygon = static_cast<const b2PolygonShape&>(*fixture.GetShape());
	glm::vec2 min(1e9f), max(-1e9f);
	for (int i = 0; i < polygon.m_count; ++i)
	{
		min = glm::min(min, glm::vec2(polygon.m_vertices[i].x, polygon.m_vertices[i].y));
		max = glm::max(max, glm::vec2(polygon.m_vertices[i].x, polygon.m_vertices[i].y));
	}
	return { (max - min) * 0.5f, (max + min) * 0.5f };
}

} // namespace

using ScenePhysicsTest = TestSupport::PlaySceneFixture;

TEST_F(ScenePhysicsTest, WorldCreationGivesBodiesTheComponentMassAndScaledShapes)
{
	Entity crate = GetScene().CreateEntity("Crate");
	crate.AddComponent<RigidBody2DComponent>().BodyType = RigidBody2DComponent::Type::Dynamic;
	crate.GetComponent<RigidBody2DComponent>().Mass = 3.0f;
	BoxCollider2DComponent& box = crate.AddComponent<BoxCollider2DComponent>();
	box.Density = 7.0f; // would give 7 kg for a 1 × 1 box
	box.Offset = { 1.0f, 0.0f };
	crate.GetComponent<TransformComponent>().Scale = { 2.0f, 3.0f, 1.0f };

	Entity platform = GetScene().CreateEntity("Platform");
	platform.AddComponent<RigidBody2DComponent>().BodyType = RigidBody2DComponent::Type::Kinematic;
	platform.AddComponent<BoxCollider2DComponent>();
	platform.AddComponent<CircleCollider2DComponent>().Radius = 0.5f;
	platform.GetComponent<TransformComponent>().Scale = { 4.0f, 9.0f, 1.0f };

	Entity loose = GetScene().CreateEntity("Loose");
	loose.AddComponent<BoxCollider2DComponent>();

	GetScene().OnRuntimeStart();
	EXPECT_EQ(GetScene().GetBox2DWorld()->GetBodyCount(), 2);

	const b2Body* crateBody = crate.GetComponent<RigidBody2DComponent>().RuntimeBody;
	ASSERT_TRUE(crateBody);
	EXPECT_FLOAT_EQ(crateBody->GetMass(), 3.0f);
	const Box2DShape crateBox = ReadBox(*crate.GetComponent<BoxCollider2DComponent>().RuntimeFixture);
	EXPECT_FLOAT_EQ(crateBox.HalfExtents.x, 1.0f);
	EXPECT_FLOAT_EQ(crateBox.HalfExtents.y, 1.5f);
	EXPECT_FLOAT_EQ(crateBox.Centre.x, 1.0f) << "the offset applies at play start";

	const b2Body* platformBody = platform.GetComponent<RigidBody2DComponent>().RuntimeBody;
	EXPECT_EQ(platformBody->GetType(), b2_kinematicBody);
	EXPECT_EQ(platformBody->GetMass(), 0.0f) << "Box2D keeps a kinematic body massless";
	const b2Shape* circle = platform.GetComponent<CircleCollider2DComponent>().RuntimeFixture->GetShape();
	EXPECT_FLOAT_EQ(circle->m_radius, 2.0f) << "a circle scales with x only";

	EXPECT_EQ(loose.GetComponent<BoxCollider2DComponent>().RuntimeFixture, nullptr) << "no rigid body, no fixture";
}

TEST_F(ScenePhysicsTest, CollidersAddedDuringPlaySitAtTheBodyCentre)
{
	GetScene().OnRuntimeStart();

	Entity crate = GetScene().CreateEntity("Crate");
	RigidBody2DComponent& rigidBody = crate.AddComponent<RigidBody2DComponent>();
	rigidBody.BodyType = RigidBody2DComponent::Type::Dynamic;
	ASSERT_TRUE(rigidBody.RuntimeBody) << "the hook makes the body at once";
	BoxCollider2DComponent collider;
	collider.Offset = { 1.0f, 0.0f };
	crate.AddComponent<BoxCollider2DComponent>(collider);

	const Box2DShape shape = ReadBox(*crate.GetComponent<BoxCollider2DComponent>().RuntimeFixture);
	EXPECT_FLOAT_EQ(shape.Centre.x, 0.0f) << "the offset is ignored for colliders added during play";
	EXPECT_FLOAT_EQ(shape.HalfExtents.x, 0.5f);

	crate.RemoveComponent<RigidBody2DComponent>();
	EXPECT_EQ(GetScene().GetBox2DWorld()->GetBodyCount(), 0);
}

TEST_F(ScenePhysicsTest, Box2DStepsFallingBodiesAndWritesTheirPosesBack)
{
	GetScene().GetSettings().Box2DSettings.Enabled = true;
	Entity ball = GetScene().CreateEntity("Ball");
	TransformComponent& transform = ball.GetComponent<TransformComponent>();
	transform.Translation = { 0.0f, 10.0f, 4.0f };
	transform.Scale = { 2.0f, 2.0f, 2.0f };
	transform.SetRotationEuler({ 0.2f, 0.0f, 0.5f });
	RigidBody2DComponent& rigidBody = ball.AddComponent<RigidBody2DComponent>();
	rigidBody.BodyType = RigidBody2DComponent::Type::Dynamic;
	rigidBody.LinearDrag = 0.0f;
	ball.AddComponent<CircleCollider2DComponent>();

	GetScene().OnRuntimeStart();
	constexpr int Steps = 50; // one second of the 50 Hz robot runner
	while (GetScene().GetTimeManager().GetSimulatedClock() < 1'000'000'000)
		GetScene().GetTimeManager().DeterministicStep();

	// Box2D integrates velocity before position: after n steps of dt the drop is g dt² n(n+1)/2.
	const float dt = 1.0f / 50.0f;
	const float expectedY = 10.0f - 9.81f * dt * dt * Steps * (Steps + 1) / 2.0f;
	EXPECT_NEAR(transform.Translation.y, expectedY, 1e-3f);
	EXPECT_FLOAT_EQ(transform.Translation.z, 4.0f) << "the 2D world leaves z alone";
	EXPECT_EQ(transform.Scale, glm::vec3(2.0f));
	EXPECT_NEAR(transform.GetRotationEuler().x, 0.2f, 1e-6f);
	EXPECT_NEAR(transform.GetRotationEuler().z, 0.5f, 1e-6f);
}

TEST_F(ScenePhysicsTest, RigidBodyHooksActOnlyDuringPlay)
{
	Entity before = GetScene().CreateEntity("Before");
	before.AddComponent<RigidBodyComponent>();
	EXPECT_FALSE(GetScene().GetPhysicsScene()) << "no world outside play";

	GetScene().OnRuntimeStart();
	Entity during = GetScene().CreateEntity("During");
	during.AddComponent<RigidBodyComponent>();
	during.AddComponent<CharacterControllerComponent>();
	GetScene().DestroyEntity(during);
	GetScene().OnRuntimeStop();

	EXPECT_THAT(PhysicsCalls, ::testing::ElementsAre("Create", "OnScenePostStart", "CreateBody During", "CreateCharacterController During",
		"DestroyBody During", "DestroyCharacterController During", "Destroy"));
	Entity sceneEntity = GetScene().GetSceneEntity();
	EXPECT_FALSE(sceneEntity.HasComponent<PhysicsSceneComponent>());
	EXPECT_FALSE(sceneEntity.HasComponent<Box2DWorldComponent>());
}

TEST_F(ScenePhysicsTest, SimulateMakesWorldsButHooksMakeNoBodies)
{
	GetScene().OnSimulationStart();
	EXPECT_TRUE(GetScene().GetPhysicsScene());
	EXPECT_TRUE(GetScene().GetBox2DWorld());
	Entity added = GetScene().CreateEntity("Added");
	added.AddComponent<RigidBodyComponent>();
	added.AddComponent<RigidBody2DComponent>();
	EXPECT_EQ(added.GetComponent<RigidBody2DComponent>().RuntimeBody, nullptr);
	GetScene().OnSimulationStop();

	EXPECT_THAT(PhysicsCalls, ::testing::ElementsAre("Create", "OnScenePostStart", "Destroy"));
}

TEST_F(ScenePhysicsTest, EditorScenesConnectNoPhysicsHooks)
{
	Ref<Scene> editorScene = Ref<Scene>::Create("Edited", true);
	Ref<Scene> scratch = Scene::CreateEmpty();
	auto hooks = [](Scene& scene) {
		ECS::Registry& registry = scene.GetRegistry();
		return std::vector<size_t>{ registry.storage<PrefabComponent>().OnDestroy().size(), registry.storage<MeshColliderComponent>().OnConstruct().size(),
			registry.storage<RigidBodyComponent>().OnConstruct().size(), registry.storage<RigidBody2DComponent>().OnDestroy().size(),
			registry.storage<CharacterControllerComponent>().OnConstruct().size() };
	};
	EXPECT_EQ(hooks(GetScene()), (std::vector<size_t>{ 1, 1, 1, 1, 1 }));
	EXPECT_EQ(hooks(*editorScene), (std::vector<size_t>{ 1, 1, 0, 0, 0 }));
	EXPECT_EQ(hooks(*scratch), (std::vector<size_t>{ 0, 0, 0, 0, 0 }));
}

TEST_F(ScenePhysicsTest, RemovingAPrefabLinkUnregistersTheInstance)
{
	const UUID prefab(42);
	Entity first = GetScene().CreateEntity("First");
	Entity second = GetScene().CreateEntity("Second");
	for (Entity entity : { first, second })
	{
		entity.AddComponent<PrefabComponent>().Prefab = prefab;
		GetScene().GetPrefabManager().RegisterEntity(prefab, entity.GetUUID());
	}

	first.RemoveComponent<PrefabComponent>();
	EXPECT_THAT(GetScene().GetPrefabManager().GetInstances().at(prefab), ::testing::ElementsAre(second.GetUUID()));
	GetScene().DestroyEntity(second);
	EXPECT_FALSE(GetScene().GetPrefabManager().GetInstances().contains(prefab)) << "an emptied list goes with its entry";
}

} // namespace Vorna

namespace Vorna {

namespace {

// A character controller that keeps what it was asked to do.
struct RecordingController : CharacterController
{
	void Move(const glm::vec3& displacement) override { Moved += displacement; }
	void Rotate(const glm::quat& rotation) override { Rotations.push_back(rotation); }
	glm::vec3 Moved{ 0.0f };
	std::vector<glm::quat> Rotations;
};

// A world that gives every character controller component a recording controller.
class ControllerWorld : public TestSupport::RecordingPhysicsScene
{
public:
	using RecordingPhysicsScene::RecordingPhysicsScene;
	Ref<CharacterController> CreateCharacterController(Entity entity) override
	{
		auto controller = Ref<RecordingController>::Create();
		m_CharacterControllers[entity.GetUUID()] = controller;
		Controllers[entity.GetUUID()] = controller;
		return controller;
	}
	std::unordered_map<UUID, Ref<RecordingController>> Controllers;
};

} // namespace

TEST_F(ScenePhysicsTest, RootMotionInPlayGoesToTheControllerOrIsDroppedForBodies)
{
	Ref<ControllerWorld> world;
	PhysicsSystem::SetSceneFactory([&](const Ref<Scene>&) {
		world = Ref<ControllerWorld>::Create(PhysicsCalls);
		return Ref<PhysicsScene>(world);
	});

	auto makeAnimated = [&](const char* name) {
		Entity entity = GetScene().CreateEntity(name);
		AnimationComponent& animation = entity.AddComponent<AnimationComponent>();
		animation.AnimationGraphInstance = Ref<AnimationGraph::AnimationGraph>::Create(UUID(1), 1u);
		animation.BoneEntityIds = { GetScene().CreateEntity(std::string(name) + " bone").GetUUID() };
		animation.RootBoneTransform = glm::mat3(1.0f);
		return entity;
	};
	Entity walker = makeAnimated("Walker");
	Entity crate = makeAnimated("Crate");
	GetScene().OnRuntimeStart();
	ASSERT_TRUE(world);
	// Added while playing, so the world makes the controller and the body at once.
	walker.AddComponent<CharacterControllerComponent>();
	crate.AddComponent<RigidBodyComponent>();
	for (Entity entity : { walker, crate })
		entity.GetComponent<AnimationComponent>().AnimationGraphInstance->GetOutputPose().RootMotion = { { 1.0f, 0.0f, 2.0f }, 1.0f, { 1, 0, 0, 0 } };
	GetScene().UpdateAnimationShim(StepContext{ 20'000'000 });

	EXPECT_EQ(world->Controllers.at(walker.GetUUID())->Moved, glm::vec3(1.0f, 0.0f, 2.0f));
	EXPECT_EQ(walker.GetComponent<TransformComponent>().Translation, glm::vec3(0.0f)) << "the controller moves the walker";
	EXPECT_EQ(crate.GetComponent<TransformComponent>().Translation, glm::vec3(0.0f)) << "a body owns its transform";
}

} // namespace Vorna
