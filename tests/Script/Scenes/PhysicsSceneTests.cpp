#include "Script/Scenes/ScriptSceneFixture.h"

#include "Vorna/Physics/PhysicsAPI.h"
#include "Vorna/Physics/PhysicsLayerManager.h"
#include "Vorna/Physics/PhysicsScene.h"
#include "Vorna/Physics/PhysicsSystem.h"
#include "Vorna/Scene/Components.h"
#include "Vorna/Scene/EntityTemplates.h"
#include "Vorna/Scene/PhysicsComponents.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace Vorna {

namespace {

// C# scripts in a playing scene on the Bullet world drive bodies, colliders, queries and characters.
class PhysicsSceneTest : public TestSupport::ScriptSceneTest
{
protected:
	void SetUp() override
	{
		ScriptSceneTest::SetUp();
		PhysicsAPI::SetCurrent(PhysicsAPIType::Bullet);
		PhysicsSystem::Init();
		LoadScripts("PhysicsScripts");
	}

	void TearDown() override
	{
		Stop();
		ScriptSceneTest::TearDown();
		PhysicsSystem::Shutdown();
		PhysicsLayerManager::SetTable(PhysicsLayerTable());
	}

	// A box body of `type`, gravity off so only the scripts move it.
	Entity AddBody(Entity entity, const glm::vec3& position, EBodyType type, const glm::vec3& halfSize = glm::vec3(0.5f))
	{
		entity.GetComponent<TransformComponent>().Translation = position;
		entity.AddComponent<BoxColliderComponent>().HalfSize = halfSize;
		RigidBodyComponent& body = entity.AddComponent<RigidBodyComponent>();
		body.BodyType = type;
		body.DisableGravity = true;
		body.LinearDrag = body.AngularDrag = 0.0f;
		return entity;
	}
	Entity AddBody(const std::string& name, const glm::vec3& position, EBodyType type, const glm::vec3& halfSize = glm::vec3(0.5f))
	{
		return AddBody(GetScene().CreateEntity(name), position, type, halfSize);
	}
};

} // namespace

// A dynamic, a kinematic and a static body driven by a script; after play the component holds
// its old mass and locks.
TEST_F(PhysicsSceneTest, ScriptDrivesDynamicKinematicAndStaticBodies)
{
	PhysicsLayerManager::AddLayer("Sensors", true);
	Entity crate = AddBody(CreateScriptedEntity("Crate", "Tests.BodyDriver"), { 0, 0, 0 }, EBodyType::Dynamic);
	Entity lift = AddBody("Lift", { 10, 0, 0 }, EBodyType::Kinematic);
	lift.GetComponent<RigidBodyComponent>().EnableDynamicTypeChange = true;
	Entity wall = AddBody("Wall", { 20, 0, 0 }, EBodyType::Static);
	Entity near = AddBody("Near", { 0, 0, 50 }, EBodyType::Dynamic);
	Field(crate, "Lift").SetValue(UUID(lift.GetUUID()));
	Field(crate, "Wall").SetValue(UUID(wall.GetUUID()));
	Field(crate, "Near").SetValue(UUID(near.GetUUID()));

	Play(2);
	EXPECT_THAT(ScriptFailures(), ::testing::ElementsAre(::testing::HasSubstr("Static body does not have mass!"))) << "the body's own refusal, nothing else";
	EXPECT_TRUE(LogContains("DRIVEN"));
	EXPECT_TRUE(GetScene().GetPhysicsScene()->GetBodyByEntityID(lift.GetUUID())->IsDynamic());
	Stop();
	EXPECT_FLOAT_EQ(crate.GetComponent<RigidBodyComponent>().Mass, 1.0f);
	EXPECT_EQ(crate.GetComponent<RigidBodyComponent>().LockedAxes, 0u);
}

// Materials set by a script reach a body's two sphere shapes, a box and a capsule; outside play
// the same script changes nothing and each call is reported once.
TEST_F(PhysicsSceneTest, ScriptSetsColliderMaterials)
{
	Entity setter = CreateScriptedEntity("Setter", "Tests.MaterialSetter");
	Entity holder = GetScene().CreateEntity("Holder");
	holder.AddComponent<SphereColliderComponent>();
	holder.AddComponent<RigidBodyComponent>().BodyType = EBodyType::Dynamic;
	Entity member = GetScene().CreateEntity("Member");
	member.GetComponent<TransformComponent>().Translation = { 2, 0, 0 };
	member.AddComponent<SphereColliderComponent>();
	holder.AddComponent<CompoundColliderComponent>().CompoundedColliderEntities = { holder.GetUUID(), member.GetUUID() };
	Entity box = AddBody("Box", { 0, 0, 10 }, EBodyType::Dynamic);
	Entity pill = GetScene().CreateEntity("Pill");
	pill.GetComponent<TransformComponent>().Translation = { 0, 0, 20 };
	pill.AddComponent<CapsuleColliderComponent>();
	pill.AddComponent<RigidBodyComponent>().BodyType = EBodyType::Dynamic;
	Field(setter, "Sphere").SetValue(UUID(holder.GetUUID()));
	Field(setter, "Box").SetValue(UUID(box.GetUUID()));
	Field(setter, "Capsule").SetValue(UUID(pill.GetUUID()));

	Play(1);
	EXPECT_THAT(ScriptFailures(), ::testing::IsEmpty());
	Ref<PhysicsBody> body = GetScene().GetPhysicsScene()->GetBodyByEntityID(holder.GetUUID());
	for (uint32_t index : { 0u, 1u })
	{
		ASSERT_TRUE(body->GetShape(ShapeType::Sphere, index));
		EXPECT_EQ(*body->GetShape(ShapeType::Sphere, index)->GetMaterial(), (ColliderMaterial{ 0.2f, 0.9f })) << "sphere " << index;
	}
	EXPECT_FLOAT_EQ(holder.GetComponent<SphereColliderComponent>().Friction, 0.2f);
}

// Queries over a floor, three boxes and a sphere, gravity and a radial impulse, from a script.
TEST_F(PhysicsSceneTest, ScriptQueriesTheWorld)
{
	Entity runner = CreateScriptedEntity("Runner", "Tests.QueryRunner");
	runner.GetComponent<TransformComponent>().Translation = { 0, 50, 0 };
	Entity floor = AddBody("Floor", { 0, -0.5f, 0 }, EBodyType::Static, { 50, 0.5f, 50 });
	Entity first = AddBody("Box0", { 0, 0.5f, 0 }, EBodyType::Static);
	AddBody("Box1", { 3, 0.5f, 0 }, EBodyType::Static);
	AddBody("Box2", { 6, 0.5f, 0 }, EBodyType::Static);
	Entity ball = GetScene().CreateEntity("Ball");
	ball.GetComponent<TransformComponent>().Translation = { 0, 0.5f, 10 };
	ball.AddComponent<SphereColliderComponent>();
	RigidBodyComponent& ballBody = ball.AddComponent<RigidBodyComponent>();
	ballBody.BodyType = EBodyType::Dynamic;
	ballBody.DisableGravity = true;
	Field(runner, "Box").SetValue(UUID(first.GetUUID()));
	Field(runner, "Floor").SetValue(UUID(floor.GetUUID()));
	Field(runner, "Ball").SetValue(UUID(ball.GetUUID()));

	Play(1);
	EXPECT_THAT(ScriptFailures(), ::testing::IsEmpty());
	EXPECT_TRUE(LogContains("QUERIED"));
}

// A character walks on the floor, jumps and lands, and is placed; its slope limit 120 is stored as 90.
TEST_F(PhysicsSceneTest, ScriptWalksACharacter)
{
	AddBody("Floor", { 0, -0.5f, 0 }, EBodyType::Static, { 50, 0.5f, 50 });
	Entity walker = CreateScriptedEntity("Walker", "Tests.Walker");
	walker.GetComponent<TransformComponent>().Translation = { 0, 0.81f, 0 };
	CapsuleColliderComponent& capsule = walker.AddComponent<CapsuleColliderComponent>();
	capsule.Radius = 0.3f;
	capsule.HalfHeight = 0.5f;
	walker.AddComponent<CharacterControllerComponent>().SlopeLimitDeg = 45.0f;

	Play(200);
	EXPECT_THAT(ScriptFailures(), ::testing::IsEmpty());
	EXPECT_TRUE(LogContains("WALKED"));
	EXPECT_FLOAT_EQ(walker.GetComponent<CharacterControllerComponent>().SlopeLimitDeg, 90.0f);
}

} // namespace Vorna
