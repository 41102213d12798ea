#include "Vorna/Script/ScriptGlue/CharacterControllerComponentCalls.h"

#include "ScriptPhysicsFixture.h"

#include <gtest/gtest.h>

namespace Vorna {

namespace {

using namespace InternalCalls;

// A capsule of radius 0.3 and total height 1.6: standing on a floor at y = 0 its centre is at 0.8.
constexpr float StandingHeight = 0.8f;

class CharacterControllerCallsTest : public TestSupport::ScriptPhysicsFixture
{
protected:
	Entity AddCharacter(const glm::vec3& position)
	{
		Entity entity = GetScene().CreateEntity("Walker");
		entity.GetComponent<TransformComponent>().Translation = position;
		CapsuleColliderComponent& capsule = entity.AddComponent<CapsuleColliderComponent>();
		capsule.Radius = 0.3f;
		capsule.HalfHeight = 0.5f;
		CharacterControllerComponent& controller = entity.AddComponent<CharacterControllerComponent>();
		controller.SlopeLimitDeg = 45.0f;
		controller.StepOffset = 0.25f;
		return entity;
	}

	void AddFloor()
	{
		Entity floor = AddBody("Floor", { 0.0f, -0.5f, 0.0f }, EBodyType::Static);
		floor.GetComponent<BoxColliderComponent>().HalfSize = { 50.0f, 0.5f, 50.0f };
	}

	Ref<CharacterController> Controller(Entity entity) { return GetScene().GetPhysicsScene()->GetCharacterControllerByEntityID(entity.GetUUID()); }
};

} // namespace

// On a floor: the character stands, walks with Move, leaves the ground when it jumps and lands
// again, and SetTranslation places it at once.
TEST_F(CharacterControllerCallsTest, WalksJumpsAndIsPlaced)
{
	AddFloor();
	Entity walker = AddCharacter({ 0.0f, StandingHeight + 0.01f, 0.0f });
	Play();
	const uint64_t id = walker.GetUUID();
	Step(10);
	ASSERT_TRUE(CharacterControllerComponent_IsGrounded(id));
	EXPECT_NE(CharacterControllerComponent_GetCollisionFlags(id) & int32_t(CollisionFlags::Below), 0);

	const glm::vec3 stride(0.05f, 0.0f, 0.0f);
	for (int i = 0; i < 20; ++i)
	{
		CharacterControllerComponent_Move(id, &stride);
		Step();
	}
	EXPECT_NEAR(Controller(walker)->GetTranslation().x, 1.0f, 0.02f) << "20 strides of 5 cm";

	CharacterControllerComponent_Jump(id, 5.0f);
	Step(3);
	EXPECT_FALSE(CharacterControllerComponent_IsGrounded(id)) << "in the air after the jump";
	glm::vec3 velocity(0.0f);
	CharacterControllerComponent_GetLinearVelocity(id, &velocity);
	EXPECT_GT(velocity.y, 0.0f);
	Step(120);
	EXPECT_TRUE(CharacterControllerComponent_IsGrounded(id)) << "landed again";

	const glm::vec3 spot(5.0f, StandingHeight + 0.01f, -3.0f);
	CharacterControllerComponent_SetTranslation(id, &spot);
	EXPECT_NEAR(glm::distance(Controller(walker)->GetTranslation(), spot), 0.0f, 1e-4f);
	CharacterControllerComponent_Move(id, nullptr);
	CharacterControllerComponent_SetTranslation(id, nullptr);
	EXPECT_NEAR(glm::distance(Controller(walker)->GetTranslation(), spot), 0.0f, 1e-4f) << "null vectors do nothing";
	EXPECT_EQ(NewLog(), "");
}

// Slope limits are clamped to [0, 90] degrees and step offsets stored as given, in the component,
// only while a controller exists; gravity changes the controller alone.
TEST_F(CharacterControllerCallsTest, SettingsReachComponentOnlyWithAController)
{
	Entity walker = AddCharacter({ 0.0f, 5.0f, 0.0f });
	const uint64_t id = walker.GetUUID();
	CharacterControllerComponent_SetSlopeLimit(id, 30.0f);
	CharacterControllerComponent_SetStepOffset(id, 0.5f);
	EXPECT_FLOAT_EQ(CharacterControllerComponent_GetSlopeLimit(id), 45.0f) << "no controller: unchanged";
	EXPECT_FLOAT_EQ(CharacterControllerComponent_GetStepOffset(id), 0.25f);
	EXPECT_FALSE(CharacterControllerComponent_IsGrounded(id));
	EXPECT_EQ(CharacterControllerComponent_GetCollisionFlags(id), 0);
	glm::vec3 kept(3.0f);
	CharacterControllerComponent_GetLinearVelocity(id, &kept);
	EXPECT_EQ(kept, glm::vec3(3.0f));

	Play();
	struct Case
	{
		float Given, Stored;
	};
	for (const Case& c : { Case{ 120.0f, 90.0f }, Case{ -10.0f, 0.0f }, Case{ 45.0f, 45.0f } })
	{
		CharacterControllerComponent_SetSlopeLimit(id, c.Given);
		EXPECT_FLOAT_EQ(CharacterControllerComponent_GetSlopeLimit(id), c.Stored) << c.Given;
	}
	CharacterControllerComponent_SetStepOffset(id, 0.4f);
	EXPECT_FLOAT_EQ(walker.GetComponent<CharacterControllerComponent>().StepOffset, 0.4f);

	ASSERT_TRUE(CharacterControllerComponent_GetIsGravityEnabled(id));
	CharacterControllerComponent_SetIsGravityEnabled(id, 0);
	EXPECT_FALSE(CharacterControllerComponent_GetIsGravityEnabled(id));
	EXPECT_FALSE(walker.GetComponent<CharacterControllerComponent>().DisableGravity) << "the component keeps its setting";
	EXPECT_EQ(NewLog(), "");
}

} // namespace Vorna
