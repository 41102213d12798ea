#include "Vorna/Script/ScriptGlue/RigidBody2DComponentCalls.h"

#include "Vorna/Scene/Components.h"
#include "Vorna/Scene/EntityTemplates.h"
#include "Vorna/Scene/PhysicsComponents.h"

#include "Scene/PlaySceneFixture.h"
#include "Vorna/Script/ScriptEngine.h"
#include "Vorna/Script/ScriptGlue/InternalCallsHelpers.h"

#include <gtest/gtest.h>

#include <box2d/b2_world.h>
#include <glm/vec2.hpp>

namespace Vorna {

namespace {

using namespace InternalCalls;

// A playing scene with 2D bodies; scripts act on it.
class RigidBody2DCallsTest : public TestSupport::PlaySceneFixture
{
protected:
	void SetUp() override
	{
		PlaySceneFixture::SetUp();
		ScriptEngine::GetMutable().SetSceneContext(m_Scene);
		InternalCallsHelpers::ResetReportedCallErrors();
	}

	void TearDown() override
	{
		ScriptEngine::GetMutable().SetSceneContext(nullptr);
		PlaySceneFixture::TearDown();
	}

	Entity AddBody(const char* name, const glm::vec2& position, RigidBody2DComponent::Type type)
	{
		Entity entity = GetScene().CreateEntity(name);
		entity.GetComponent<TransformComponent>().Translation = { position.x, position.y, 0.0f };
		RigidBody2DComponent& body = entity.AddComponent<RigidBody2DComponent>();
		body.BodyType = type;
		body.GravityScale = 0.0f;
		entity.AddComponent<BoxCollider2DComponent>();
		return entity;
	}

	// One 1/60 s step of the scene's Box2D world.
	void Step() { GetScene().GetBox2DWorld()->Step(1.0f / 60.0f, 8, 3); }
};

} // namespace

// Before play there is no Box2D body: getters answer their defaults, setters change nothing, the
// body type works on the component.
TEST_F(RigidBody2DCallsTest, BeforePlayOnlyTheBodyTypeCallsAct)
{
	Entity box = AddBody("Box", { 1.0f, 2.0f }, RigidBody2DComponent::Type::Dynamic);
	const uint64_t id = box.GetUUID();
	glm::vec2 position(9.0f), velocity(9.0f);
	RigidBody2DComponent_GetTranslation(id, &position);
	RigidBody2DComponent_GetLinearVelocity(id, &velocity);
	EXPECT_EQ(position, glm::vec2(0.0f));
	EXPECT_EQ(velocity, glm::vec2(9.0f));
	EXPECT_FLOAT_EQ(RigidBody2DComponent_GetRotation(id), 0.0f);
	EXPECT_FLOAT_EQ(RigidBody2DComponent_GetMass(id), 0.0f);
	EXPECT_FLOAT_EQ(RigidBody2DComponent_GetGravityScale(id), 0.0f);
	RigidBody2DComponent_SetMass(id, 5.0f);
	EXPECT_FLOAT_EQ(box.GetComponent<RigidBody2DComponent>().Mass, 1.0f);
	RigidBody2DComponent_SetBodyType(id, int32_t(RigidBody2DComponent::Type::Kinematic));
	EXPECT_EQ(RigidBody2DComponent_GetBodyType(id), int32_t(RigidBody2DComponent::Type::Kinematic));
}

// In play an impulse moves a dynamic body after one step; a body whose component says static or
// kinematic ignores impulses and forces even when its Box2D body is dynamic; pose, mass and
// gravity scale reach the Box2D body.
TEST_F(RigidBody2DCallsTest, ImpulsesMoveOnlyBodiesTheComponentCallsDynamic)
{
	Entity mover = AddBody("Mover", { 0.0f, 0.0f }, RigidBody2DComponent::Type::Dynamic);
	Entity wall = AddBody("Wall", { 10.0f, 0.0f }, RigidBody2DComponent::Type::Static);
	Entity demoted = AddBody("Demoted", { 0.0f, 10.0f }, RigidBody2DComponent::Type::Dynamic);
	GetScene().OnRuntimeStart();
	RigidBody2DComponent_SetBodyType(demoted.GetUUID(), int32_t(RigidBody2DComponent::Type::Kinematic));

	const glm::vec2 impulse(2.0f, 0.0f);
	for (Entity entity : { mover, wall, demoted })
	{
		glm::vec2 centre(0.0f);
		RigidBody2DComponent_GetTranslation(entity.GetUUID(), &centre);
		RigidBody2DComponent_ApplyLinearImpulse(entity.GetUUID(), &impulse, &centre, 1);
		RigidBody2DComponent_AddForce(entity.GetUUID(), &impulse, &centre, 1);
		RigidBody2DComponent_AddTorque(entity.GetUUID(), 1.0f, 1);
		RigidBody2DComponent_ApplyAngularImpulse(entity.GetUUID(), 1.0f, 1);
	}
	Step();

	glm::vec2 velocity(0.0f), position(0.0f);
	const float mass = RigidBody2DComponent_GetMass(mover.GetUUID());
	ASSERT_GT(mass, 0.0f);
	RigidBody2DComponent_GetLinearVelocity(mover.GetUUID(), &velocity);
	EXPECT_GT(velocity.x, 2.0f / mass - 1e-3f) << "the impulse, and a little from the force";
	RigidBody2DComponent_GetTranslation(mover.GetUUID(), &position);
	EXPECT_GT(position.x, 0.0f) << "moved after one step";
	for (Entity entity : { wall, demoted })
	{
		RigidBody2DComponent_GetLinearVelocity(entity.GetUUID(), &velocity);
		EXPECT_EQ(velocity, glm::vec2(0.0f)) << entity.Name();
		EXPECT_FLOAT_EQ(RigidBody2DComponent_GetRotation(entity.GetUUID()), 0.0f) << entity.Name();
	}

	const uint64_t id = mover.GetUUID();
	RigidBody2DComponent_SetRotation(id, 0.5f);
	const glm::vec2 place(3.0f, 4.0f);
	RigidBody2DComponent_SetTranslation(id, &place);
	RigidBody2DComponent_GetTranslation(id, &position);
	EXPECT_EQ(position, place);
	EXPECT_FLOAT_EQ(RigidBody2DComponent_GetRotation(id), 0.5f) << "the angle kept";
	RigidBody2DComponent_SetMass(id, 5.0f);
	EXPECT_FLOAT_EQ(RigidBody2DComponent_GetMass(id), 5.0f);
	EXPECT_FLOAT_EQ(mover.GetComponent<RigidBody2DComponent>().Mass, 5.0f);
	RigidBody2DComponent_SetGravityScale(id, 2.0f);
	EXPECT_FLOAT_EQ(RigidBody2DComponent_GetGravityScale(id), 2.0f);
	EXPECT_FLOAT_EQ(mover.GetComponent<RigidBody2DComponent>().GravityScale, 2.0f);
}

} // namespace Vorna
