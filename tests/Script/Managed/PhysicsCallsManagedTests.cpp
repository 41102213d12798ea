#include "Script/Managed/ScriptGlueFixture.h"

#include "Vorna/Core/Log.h"
#include "Vorna/Core/StepContext.h"
#include "Vorna/Physics/PhysicsAPI.h"
#include "Vorna/Physics/PhysicsLayerManager.h"
#include "Vorna/Physics/PhysicsScene.h"
#include "Vorna/Physics/PhysicsSystem.h"
#include "Vorna/Scene/Components.h"
#include "Vorna/Scene/EntityTemplates.h"
#include "Vorna/Scene/PhysicsComponents.h"
#include "Vorna/Scene/Scene.h"
#include "Vorna/Script/ScriptEngine.h"
#include "Vorna/Script/ScriptGlue/PhysicsQueryRecords.h"

#include "Support/LogFiles.h"

#include "Tessel/Type.h"

#include <glm/gtc/quaternion.hpp>
#include <box2d/b2_body.h>
#include <box2d/b2_world.h>
#include <gtest/gtest.h>

#include <cstddef>
#include <string>

namespace Vorna {
namespace {

using ScriptGlueTest::BoundCoreAssembly;

// A scene in play on Bullet with the core assembly bound, as scripts see it.
class PhysicsCallsManagedTests : public ::testing::Test
{
protected:
	static void SetUpTestSuite() { Log::Init(); }

	void SetUp() override
	{
		PhysicsAPI::SetCurrent(PhysicsAPIType::Bullet);
		PhysicsSystem::Init();
		m_Scene = Ref<Scene>::Create("Level1");
		ScriptEngine::GetMutable().SetSceneContext(m_Scene);
	}

	void TearDown() override
	{
		if (m_Scene->IsPlaying())
			m_Scene->OnRuntimeStop();
		ScriptEngine::GetMutable().SetSceneContext(nullptr);
		m_Scene = nullptr;
		PhysicsSystem::Shutdown();
		PhysicsLayerManager::SetTable(PhysicsLayerTable());
	}

	Entity AddBody(const std::string& name, const glm::vec3& position, EBodyType type, const glm::vec3& halfSize = glm::vec3(0.5f))
	{
		Entity entity = m_Scene->CreateEntity(name);
		entity.GetComponent<TransformComponent>().Translation = position;
		entity.AddComponent<BoxColliderComponent>().HalfSize = halfSize;
		RigidBodyComponent& body = entity.AddComponent<RigidBodyComponent>();
		body.BodyType = type;
		body.DisableGravity = true;
		body.LinearDrag = body.AngularDrag = 0.0f;
		return entity;
	}

	void Play()
	{
		m_Scene->OnRuntimeStart();
		ScriptEngine::GetMutable().SetSceneContext(m_Scene); // play makes it current too; kept explicit
	}

	void Step()
	{
		Ref<PhysicsScene> world = m_Scene->GetPhysicsScene();
		const StepContext step{ int64_t(1e9 / 60.0), 0, nullptr };
		world->UpdateAcquisition(step);
		world->UpdateControl(step);
		world->UpdatePhysics(step);
		world->UpdateValidation(step);
		world->UpdateExport(step);
	}

	Ref<Scene> m_Scene;
};

} // namespace

// Every record keeps one layout on both sides: the managed structs' sizes (the host's view and
// the marshaller's) and field offsets match the native sizeof and offsetof.
TEST_F(PhysicsCallsManagedTests, RecordLayoutsMatchOnBothSides)
{
	using namespace InternalCalls;
	BoundCoreAssembly bound;
	const Tessel::Type& scripts = bound.Scripts->GetType("ScriptGlueTests.PhysicsScripts");
	const size_t native[] = {
		sizeof(RaycastData), offsetof(RaycastData, RequiredComponentTypes), offsetof(RaycastData, ExcludedEntities),
		sizeof(ShapeQueryData), offsetof(ShapeQueryData, Shape), offsetof(ShapeQueryData, RequiredComponentTypes), offsetof(ShapeQueryData, ExcludedEntities),
		sizeof(SceneQueryHitInterop), offsetof(SceneQueryHitInterop, Distance), offsetof(SceneQueryHitInterop, HitCollider),
		sizeof(RaycastData2D), sizeof(Raycast2DHitInterop), offsetof(Raycast2DHitInterop, Distance), sizeof(ColliderMaterial),
	};
	for (int32_t i = 0; i < int32_t(std::size(native)); ++i)
		EXPECT_EQ(scripts.InvokeStaticMethod<int32_t>("Layout", i), int32_t(native[i])) << "row " << i;

	const std::pair<const char*, size_t> sizes[] = { { "Vorna.RaycastData", sizeof(RaycastData) }, { "Vorna.ShapeQueryData", sizeof(ShapeQueryData) },
		{ "Vorna.SceneQueryHitInterop", sizeof(SceneQueryHitInterop) }, { "Vorna.RaycastData2D", sizeof(RaycastData2D) },
		{ "Vorna.Raycast2DHitInterop", sizeof(Raycast2DHitInterop) }, { "Vorna.ColliderMaterial", sizeof(ColliderMaterial) } };
	for (const auto& [name, size] : sizes)
		EXPECT_EQ(bound.Core->GetType(name).GetSize(), int32_t(size)) << name;
}

// A C# script drives a dynamic, a kinematic and a static body, then a radial impulse falls off
// with distance; collider materials change on live shapes.
TEST_F(PhysicsCallsManagedTests, ScriptDrivesRigidBodiesAndColliderMaterials)
{
	PhysicsLayerManager::AddLayer("Sensors", true);
	Entity crate = AddBody("Crate", { 0, 0, 0 }, EBodyType::Dynamic);
	Entity lift = AddBody("Lift", { 10, 0, 0 }, EBodyType::Kinematic);
	lift.GetComponent<RigidBodyComponent>().EnableDynamicTypeChange = true;
	Entity wall = AddBody("Wall", { 20, 0, 0 }, EBodyType::Static);
	Entity ball = m_Scene->CreateEntity("Ball");
	ball.GetComponent<TransformComponent>().Translation = { 0, 0, 30 };
	ball.AddComponent<SphereColliderComponent>();
	ball.AddComponent<RigidBodyComponent>().BodyType = EBodyType::Dynamic;
	Entity pill = m_Scene->CreateEntity("Pill");
	pill.GetComponent<TransformComponent>().Translation = { 0, 0, 40 };
	pill.AddComponent<CapsuleColliderComponent>();
	pill.AddComponent<RigidBodyComponent>().BodyType = EBodyType::Dynamic;
	Entity near = AddBody("Near", { 0, 0, 50 }, EBodyType::Dynamic);

	BoundCoreAssembly bound;
	const Tessel::Type& scripts = bound.Scripts->GetType("ScriptGlueTests.PhysicsScripts");
	EXPECT_EQ(scripts.InvokeStaticMethod<int32_t>("SetMaterials", uint64_t(ball.GetUUID()), uint64_t(crate.GetUUID()), uint64_t(pill.GetUUID())), 0)
		<< "outside play nothing changes";
	EXPECT_FLOAT_EQ(ball.GetComponent<SphereColliderComponent>().Friction, 0.5f);

	Play();
	EXPECT_EQ(scripts.InvokeStaticMethod<int32_t>("DriveBodies", uint64_t(crate.GetUUID()), uint64_t(lift.GetUUID()), uint64_t(wall.GetUUID())), 1023);
	Step();
	EXPECT_NEAR(scripts.InvokeStaticMethod<float>("SpeedX", uint64_t(crate.GetUUID())), 60.0f / 3.0f / 60.0f, 1e-3f) << "60 N on the 3 kg the script set, for 1/60 s";
	EXPECT_NEAR(m_Scene->GetPhysicsScene()->GetBodyByEntityID(lift.GetUUID())->GetTranslation().y, 3.0f, 1e-3f) << "moved kinematically";
	EXPECT_EQ(scripts.InvokeStaticMethod<int32_t>("TurnAndMakeDynamic", uint64_t(lift.GetUUID())), 1);
	EXPECT_NEAR(glm::angle(m_Scene->GetPhysicsScene()->GetBodyByEntityID(lift.GetUUID())->GetRotation()), 0.5f, 1e-4f) << "turned";
	EXPECT_TRUE(m_Scene->GetPhysicsScene()->GetBodyByEntityID(lift.GetUUID())->IsDynamic()) << "its type changed";
	EXPECT_NEAR(scripts.InvokeStaticMethod<float>("RadialImpulse", uint64_t(near.GetUUID()), -2.0f, 0.0f, 50.0f, 1), 2.0f, 1e-3f) << "half the radius, linear";
	EXPECT_NEAR(scripts.InvokeStaticMethod<float>("RadialImpulse", uint64_t(near.GetUUID()), -2.0f, 0.0f, 50.0f, 0), 4.0f, 1e-3f) << "constant";

	EXPECT_EQ(scripts.InvokeStaticMethod<int32_t>("SetMaterials", uint64_t(ball.GetUUID()), uint64_t(crate.GetUUID()), uint64_t(pill.GetUUID())), 7);
	const ColliderMaterial* live = m_Scene->GetPhysicsScene()->GetBodyByEntityID(ball.GetUUID())->GetShape(ShapeType::Sphere, 0)->GetMaterial();
	ASSERT_TRUE(live);
	EXPECT_EQ(*live, (ColliderMaterial{ 0.2f, 0.9f }));

	m_Scene->OnRuntimeStop();
	EXPECT_FLOAT_EQ(crate.GetComponent<RigidBodyComponent>().Mass, 1.0f) << "mass, trigger, gravity and locks live on the body only";
	EXPECT_EQ(crate.GetComponent<RigidBodyComponent>().LockedAxes, 0u);
}

// A C# script queries a floor, three boxes and a sphere: ray with its collider object, exclusion,
// required components, a sphere sweep, a box overlap, gravity and refused shape objects.
TEST_F(PhysicsCallsManagedTests, ScriptQueriesTheWorld)
{
	Entity floor = AddBody("Floor", { 0, -0.5f, 0 }, EBodyType::Static, { 50, 0.5f, 50 });
	Entity first = AddBody("Box0", { 0, 0.5f, 0 }, EBodyType::Static);
	first.GetComponent<BoxColliderComponent>().Offset = { 0, 0, 0.25f };
	AddBody("Box1", { 3, 0.5f, 0 }, EBodyType::Static);
	AddBody("Box2", { 6, 0.5f, 0 }, EBodyType::Static);
	Entity ball = m_Scene->CreateEntity("Ball");
	ball.GetComponent<TransformComponent>().Translation = { 0, 0.5f, 10 };
	ball.AddComponent<SphereColliderComponent>();
	ball.AddComponent<RigidBodyComponent>().BodyType = EBodyType::Static;

	BoundCoreAssembly bound;
	const Tessel::Type& scripts = bound.Scripts->GetType("ScriptGlueTests.PhysicsScripts");
	Play();
	EXPECT_EQ(scripts.InvokeStaticMethod<int32_t>("Query", uint64_t(first.GetUUID()), uint64_t(floor.GetUUID()), uint64_t(ball.GetUUID()), int32_t(3)), 255);
	EXPECT_EQ(m_Scene->GetPhysicsScene()->GetGravity(), glm::vec3(0.0f, -1.62f, 0.0f));
	EXPECT_EQ(scripts.InvokeStaticMethod<int32_t>("OverlapArrays", int32_t(3)), 15);
}

// A character's slope limit is clamped; a 2D impulse moves a dynamic body and not a static one.
TEST_F(PhysicsCallsManagedTests, ScriptDrivesCharactersAnd2DBodies)
{
	Entity character = m_Scene->CreateEntity("Walker");
	character.AddComponent<CapsuleColliderComponent>();
	character.AddComponent<CharacterControllerComponent>();
	Entity mover = m_Scene->CreateEntity("Mover");
	mover.AddComponent<RigidBody2DComponent>().BodyType = RigidBody2DComponent::Type::Dynamic;
	mover.AddComponent<BoxCollider2DComponent>();
	Entity plate = m_Scene->CreateEntity("Plate");
	plate.GetComponent<TransformComponent>().Translation = { 10, 0, 0 };
	plate.AddComponent<RigidBody2DComponent>();
	plate.AddComponent<BoxCollider2DComponent>();

	BoundCoreAssembly bound;
	const Tessel::Type& scripts = bound.Scripts->GetType("ScriptGlueTests.PhysicsScripts");
	Play();
	EXPECT_EQ(scripts.InvokeStaticMethod<int32_t>("CharacterAnd2D", uint64_t(character.GetUUID()), uint64_t(mover.GetUUID()), uint64_t(plate.GetUUID())), 7);
	EXPECT_FLOAT_EQ(character.GetComponent<CharacterControllerComponent>().SlopeLimitDeg, 90.0f);
	m_Scene->GetBox2DWorld()->Step(1.0f / 60.0f, 8, 3);
	EXPECT_GT(mover.GetComponent<TransformComponent>().Translation.x + mover.GetComponent<RigidBody2DComponent>().RuntimeBody->GetPosition().x, 0.0f);
}

} // namespace Vorna
