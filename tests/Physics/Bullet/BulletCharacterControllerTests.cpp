#include "Vorna/Physics/Bullet/BulletCharacterController.h"

#include "BulletWorldFixture.h"

#include <gtest/gtest.h>

#include <glm/gtc/constants.hpp>

#include <functional>

namespace Vorna {

namespace {

// A capsule of radius 0.3 and total height 1.6: standing on a floor at y = 0 its centre is at 0.8.
constexpr float StandingHeight = 0.8f;

enum class CharacterShape
{
	Capsule,
	Box,
	Sphere
};

// Where the centre of each shape's character rests on a floor at y = 0.
float StandingHeightOf(CharacterShape shape)
{
	return shape == CharacterShape::Sphere ? 0.4f : StandingHeight;
}

class BulletCharacterTest : public TestSupport::BulletWorldFixture
{
protected:
	// A capsule (radius 0.3, height 1.6), a box of the same height and width 0.6, or a sphere of radius 0.4.
	Entity AddCharacter(const std::string& name, const glm::vec3& position, float stepOffset = 0.0f, float slopeLimit = 0.0f, CharacterShape shape = CharacterShape::Capsule)
	{
		Entity entity = GetScene().CreateEntity(name);
		entity.GetComponent<TransformComponent>().Translation = position;
		if (shape == CharacterShape::Box)
			entity.AddComponent<BoxColliderComponent>().HalfSize = { 0.3f, StandingHeight, 0.3f };
		else if (shape == CharacterShape::Sphere)
			entity.AddComponent<SphereColliderComponent>().Radius = 0.4f;
		else
		{
			CapsuleColliderComponent& capsule = entity.AddComponent<CapsuleColliderComponent>();
			capsule.Radius = 0.3f;
			capsule.HalfHeight = 0.5f;
		}
		CharacterControllerComponent& controller = entity.AddComponent<CharacterControllerComponent>();
		controller.StepOffset = stepOffset;
		controller.SlopeLimitDeg = slopeLimit;
		return entity;
	}

	Ref<CharacterController> Controller(Entity entity) { return World->GetCharacterControllerByEntityID(entity.GetUUID()); }

	// One step of `seconds` through the five phases.
	void StepFor(float seconds)
	{
		const StepContext step{ int64_t(double(seconds) * 1e9), 0, nullptr };
		World->UpdateAcquisition(step);
		World->UpdateControl(step);
		World->UpdatePhysics(step);
		World->UpdateValidation(step);
		World->UpdateExport(step);
	}
};

} // namespace

struct CharacterCase
{
	const char* Name;
	glm::vec3 Start;
	std::function<void(CharacterController&)> Act; // before the observed steps
	int Steps;
	std::function<void(const CharacterController&, const glm::vec3& start)> Check;
};

TEST_F(BulletCharacterTest, CharacterTable)
{
	const CharacterCase cases[] = {
		{ "jump at rest", { 0, StandingHeight, 0 }, [](CharacterController& c) { c.Jump(5.0f); }, 1,
			[](const CharacterController& c, const glm::vec3&) {
				EXPECT_NEAR(c.GetLinearVelocity().y, 5.0f, 1e-4f);
				EXPECT_FALSE(c.IsGrounded());
				EXPECT_EQ(c.GetCollisionFlags(), 0) << "a step without contact clears the flags";
			} },
		{ "jump in the air waits for the ground", { 4, 3.0f, 0 }, [](CharacterController& c) { c.Jump(5.0f); }, 1,
			[](const CharacterController& c, const glm::vec3&) { EXPECT_LT(c.GetLinearVelocity().y, 0.0f); } },
		{ "air control off ignores Move", { 8, 5.0f, 0 }, [](CharacterController& c) { c.Move({ 1.0f, 0.0f, 0.0f }); }, 1,
			[](const CharacterController& c, const glm::vec3& start) { EXPECT_NEAR(c.GetTranslation().x, start.x, 1e-5f); } },
		{ "air control on takes Move", { 12, 5.0f, 0 }, [](CharacterController& c) { c.SetControlMovementInAir(true); c.Move({ 0.1f, 0.0f, 0.0f }); }, 1,
			[](const CharacterController& c, const glm::vec3& start) { EXPECT_NEAR(c.GetTranslation().x, start.x + 0.1f, 1e-4f); } },
		{ "gravity off hangs in the air", { 16, 5.0f, 0 }, [](CharacterController& c) { c.SetGravityEnabled(false); }, 30,
			[](const CharacterController& c, const glm::vec3& start) { EXPECT_NEAR(c.GetTranslation().y, start.y, 1e-5f); } },
		{ "landing sets Below only", { 20, 1.5f, 0 }, nullptr, 60,
			[](const CharacterController& c, const glm::vec3&) {
				EXPECT_EQ(c.GetCollisionFlags(), uint8_t(CollisionFlags::Below));
				EXPECT_NEAR(c.GetTranslation().y, StandingHeight, 0.01f);
				EXPECT_TRUE(c.IsGrounded());
			} },
	};

	AddFloor();
	std::vector<Entity> characters;
	for (const CharacterCase& c : cases)
		characters.push_back(AddCharacter(c.Name, c.Start));
	MakeWorld();
	Step(20); // the standing ones settle; the others are still in the air
	for (size_t i = 0; i < std::size(cases); ++i)
	{
		if (cases[i].Act)
			cases[i].Act(*Controller(characters[i]));
	}
	std::vector<glm::vec3> starts;
	for (Entity entity : characters)
		starts.push_back(Controller(entity)->GetTranslation());
	// The jump asked for in the air applies once the character has landed (about 40 steps later).
	Ref<CharacterController> waiting = Controller(characters[1]);
	float fastestRise = 0.0f;
	for (int step = 1; step <= 90; ++step)
	{
		Step();
		fastestRise = std::max(fastestRise, waiting->GetLinearVelocity().y);
		for (size_t i = 0; i < std::size(cases); ++i)
		{
			if (cases[i].Steps != step)
				continue;
			SCOPED_TRACE(cases[i].Name);
			cases[i].Check(*Controller(characters[i]), starts[i]);
		}
	}
	EXPECT_NEAR(fastestRise, 5.0f, 1e-3f);
}

// Each character walks at 2 m/s into a step whose near side is at x = 1, with a StepOffset of 0.3
// and a slope limit of 45°. Rounded shapes meet a step's edge steeper than they can stand on, so
// they climb only by finding the step's flat top ahead of them.
TEST_F(BulletCharacterTest, CharactersClimbStepsBelowTheirStepOffsetOnly)
{
	struct StepCase
	{
		const char* Name;
		CharacterShape Shape;
		float StepHeight; // m
		bool Climbs;
	};
	const StepCase cases[] = {
		{ "box, low step", CharacterShape::Box, 0.1f, true },
		{ "box, step just below the offset", CharacterShape::Box, 0.28f, true },
		{ "box, step just above the offset", CharacterShape::Box, 0.35f, false },
		{ "capsule, low step", CharacterShape::Capsule, 0.1f, true },
		{ "capsule, step below the offset", CharacterShape::Capsule, 0.25f, true },
		{ "capsule, high step", CharacterShape::Capsule, 0.5f, false },
		{ "sphere, low step", CharacterShape::Sphere, 0.1f, true },
		{ "sphere, step below the offset", CharacterShape::Sphere, 0.25f, true },
		{ "sphere, high step", CharacterShape::Sphere, 0.5f, false },
	};

	AddFloor();
	std::vector<Entity> characters;
	for (size_t i = 0; i < std::size(cases); ++i)
	{
		const float z = 3.0f * float(i); // a lane each
		AddBox(std::string("Step ") + cases[i].Name, { 2.0f, 0.5f * cases[i].StepHeight, z }, EBodyType::Static, { 1.0f, 0.5f * cases[i].StepHeight, 1.0f });
		characters.push_back(AddCharacter(cases[i].Name, { 0.0f, StandingHeightOf(cases[i].Shape), z }, 0.3f, 45.0f, cases[i].Shape));
	}
	MakeWorld();
	Step(10);
	for (Entity entity : characters)
		Controller(entity)->SetLinearVelocity({ 2.0f, 0.0f, 0.0f });
	Step(60);

	for (size_t i = 0; i < std::size(cases); ++i)
	{
		SCOPED_TRACE(cases[i].Name);
		const Ref<CharacterController> controller = Controller(characters[i]);
		const glm::vec3 position = controller->GetTranslation();
		const float standing = StandingHeightOf(cases[i].Shape);
		if (cases[i].Climbs)
		{
			EXPECT_GT(position.x, 1.5f) << "walked on along the step's top";
			EXPECT_NEAR(position.y, standing + cases[i].StepHeight, 0.02f) << "standing on the step";
			EXPECT_TRUE(controller->IsGrounded());
		}
		else
		{
			EXPECT_LT(position.x, 1.0f) << "held at the step's side";
			EXPECT_GT(position.x, 0.5f);
			EXPECT_NEAR(position.y, standing, 0.02f) << "still on the floor";
			EXPECT_NE(controller->GetCollisionFlags() & uint8_t(CollisionFlags::Sides), 0);
		}
	}
}

// On a 60° ramp a slope limit of 45° lets the character slide down; a limit of 0 means none, and it stands.
TEST_F(BulletCharacterTest, ASlopeLimitOfZeroIsNoLimit)
{
	for (float z : { 0.0f, 5.0f })
	{
		Entity ramp = AddBox("Ramp", { 0.0f, 0.0f, z }, EBodyType::Static, { 3.0f, 0.2f, 1.0f });
		ramp.GetComponent<TransformComponent>().SetRotation(glm::angleAxis(glm::radians(60.0f), glm::vec3(0, 0, 1)));
	}
	Entity limited = AddCharacter("Limited", { -0.9f, 2.0f, 0.0f }, 0.0f, 45.0f);
	Entity unlimited = AddCharacter("Unlimited", { -0.9f, 2.0f, 5.0f }, 0.0f, 0.0f);
	MakeWorld();
	Step(60); // both have landed by now
	const glm::vec3 settled = Controller(unlimited)->GetTranslation();
	const glm::vec3 sliding = Controller(limited)->GetTranslation();
	Step(30);
	EXPECT_LT(glm::length(Controller(unlimited)->GetTranslation() - settled), 0.01f);
	EXPECT_LT(Controller(limited)->GetTranslation().y, sliding.y - 0.1f);
}

TEST_F(BulletCharacterTest, AngularVelocityIsMeasuredOverTheStep)
{
	Entity entity = AddCharacter("Spinner", { 0.0f, 10.0f, 0.0f });
	MakeWorld();
	Ref<CharacterController> controller = Controller(entity);
	controller->SetGravityEnabled(false);
	controller->SetAngularVelocity({ 0.0f, glm::pi<float>(), 0.0f });
	StepFor(0.5f);
	EXPECT_NEAR(controller->GetAngularVelocity().y, glm::pi<float>(), 1e-3f);
	EXPECT_NEAR(glm::length(controller->GetAngularVelocity()), glm::pi<float>(), 1e-3f);
	const glm::quat rotation = entity.GetComponent<TransformComponent>().GetRotation();
	EXPECT_NEAR(std::abs(glm::dot(rotation, glm::angleAxis(glm::half_pi<float>(), glm::vec3(0, 1, 0)))), 1.0f, 1e-4f) << "written to the entity";

	controller->SetAngularVelocity({ 0.0f, 0.0005f, 0.0f });
	StepFor(0.5f);
	EXPECT_EQ(controller->GetAngularVelocity(), glm::vec3(0.0f)) << "below the threshold: no turn";
}

// Characters are objects in the world: rays hit them under their entity's UUID, and excluding it lets rays pass.
TEST_F(BulletCharacterTest, RaysHitCharacters)
{
	Entity entity = AddCharacter("Target", { 5.0f, 10.0f, 0.0f });
	MakeWorld();
	Controller(entity)->SetGravityEnabled(false);
	RayCastInfo ray;
	ray.Origin = { 0.0f, 10.0f, 0.0f };
	ray.Direction = { 1.0f, 0.0f, 0.0f };
	ray.MaxDistance = 20.0f;
	SceneQueryHit hit;
	ASSERT_TRUE(World->CastRay(ray, hit));
	EXPECT_EQ(hit.HitEntity, entity.GetUUID());
	EXPECT_NEAR(hit.Distance, 4.7f, 1e-3f);
	ASSERT_TRUE(hit.HitCollider);
	EXPECT_EQ(hit.HitCollider->GetType(), ShapeType::Capsule);
	ray.ExcludedEntities = { entity.GetUUID() };
	EXPECT_FALSE(World->CastRay(ray, hit));
}

} // namespace Vorna
