#include "Vorna/Physics/Bullet/BulletBody.h"

#include "BulletWorldFixture.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include <functional>

namespace Vorna {

namespace {

struct OperationCase
{
	const char* Name;
	EBodyType Type;
	std::function<void(PhysicsBody&)> Operation;
	const char* Refusal; // the exact message, or null when the operation is accepted
	std::function<void(const PhysicsBody&)> Check;
};

void ExpectVector(const glm::vec3& actual, const glm::vec3& expected)
{
	EXPECT_NEAR(actual.x, expected.x, 1e-5f);
	EXPECT_NEAR(actual.y, expected.y, 1e-5f);
	EXPECT_NEAR(actual.z, expected.z, 1e-5f);
}

} // namespace

using BulletBodyTest = TestSupport::BulletWorldFixture;

// Each operation on each motion type: its effect, or its exact refusal and no effect.
TEST_F(BulletBodyTest, OperationsActOrAreRefusedByMotionType)
{
	const glm::quat identity(1.0f, 0.0f, 0.0f, 0.0f);
	const OperationCase cases[] = {
		{ "force on a kinematic body", EBodyType::Kinematic, [](PhysicsBody& b) { b.AddForce({ 1, 0, 0 }, EForceMode::Force, true); },
			"Cannot apply force to a non-dynamic body!", nullptr },
		{ "force on a static body", EBodyType::Static, [](PhysicsBody& b) { b.AddForce({ 1, 0, 0 }, { 0, 1, 0 }, EForceMode::Impulse, true); },
			"Cannot apply force to a non-dynamic body!", nullptr },
		{ "velocity of a kinematic body", EBodyType::Kinematic, [](PhysicsBody& b) { b.SetLinearVelocity({ 1, 0, 0 }); },
			"Cannot set linear velocity on a non-dynamic body!  Move this body via the entity's transform component.",
			[](const PhysicsBody& b) { ExpectVector(b.GetLinearVelocity(), glm::vec3(0.0f)); } },
		{ "translation of a dynamic body", EBodyType::Dynamic, [](PhysicsBody& b) { b.SetTranslation({ 1, 2, 3 }); },
			"Cannot set translation on a non-static body!", [](const PhysicsBody& b) { ExpectVector(b.GetTranslation(), glm::vec3(0.0f)); } },
		{ "rotation of a dynamic body by Rotate", EBodyType::Dynamic, [](PhysicsBody& b) { b.Rotate({ 0, 1, 0 }); },
			"Cannot call Rotate() on a non-kinematic body!", nullptr },
		{ "mass of a static body", EBodyType::Static, [](PhysicsBody& b) { EXPECT_EQ(b.GetMass(), 0.0f); }, "Static body does not have mass!", nullptr },
		{ "drag of a kinematic body", EBodyType::Kinematic, [](PhysicsBody& b) { b.SetLinearDrag(0.3f); }, nullptr, nullptr },
		{ "velocity change", EBodyType::Dynamic, [](PhysicsBody& b) { b.AddForce({ 2, 0, 0 }, EForceMode::VelocityChange, true); }, nullptr,
			[](const PhysicsBody& b) { ExpectVector(b.GetLinearVelocity(), { 2, 0, 0 }); } },
		{ "impulse on 4 kg", EBodyType::Dynamic, [](PhysicsBody& b) { b.SetMass(4.0f); b.AddForce({ 2, 0, 0 }, EForceMode::Impulse, true); }, nullptr,
			[](const PhysicsBody& b) { ExpectVector(b.GetLinearVelocity(), { 0.5f, 0, 0 }); } },
		{ "velocity change beyond the limit", EBodyType::Dynamic, [](PhysicsBody& b) { b.SetMaxLinearVelocity(3.0f); b.AddForce({ 0, 0, 10 }, EForceMode::VelocityChange, true); }, nullptr,
			[](const PhysicsBody& b) { ExpectVector(b.GetLinearVelocity(), { 0, 0, 3 }); } },
		{ "velocity change along a locked axis", EBodyType::Dynamic, [](PhysicsBody& b) { b.SetAxisLock(EActorAxis::TranslationX, true, true); b.AddForce({ 1, 1, 0 }, EForceMode::VelocityChange, true); }, nullptr,
			[](const PhysicsBody& b) { ExpectVector(b.GetLinearVelocity(), { 0, 1, 0 }); } },
		{ "zero velocity change on a sleeping body", EBodyType::Dynamic, [](PhysicsBody& b) { b.SetSleepState(true); b.AddForce({ 0, 0, 0 }, EForceMode::VelocityChange, true); }, nullptr,
			[](const PhysicsBody& b) { EXPECT_TRUE(b.IsSleeping()) << "nothing to wake it for"; } },
		{ "zero force on a sleeping body", EBodyType::Dynamic, [](PhysicsBody& b) { b.SetSleepState(true); b.AddForce({ 0, 0, 0 }, EForceMode::Force, true); }, nullptr,
			[](const PhysicsBody& b) { EXPECT_FALSE(b.IsSleeping()) << "a force always wakes"; } },
		{ "Rotate by 1e-7 rad", EBodyType::Kinematic, [](PhysicsBody& b) { b.Rotate({ 1e-7f, 0, 0 }); }, nullptr,
			[identity](const PhysicsBody& b) { EXPECT_NEAR(std::abs(glm::dot(b.GetRotation(), identity)), 1.0f, 1e-7f); } },
		{ "Rotate by 0.5 rad", EBodyType::Kinematic, [](PhysicsBody& b) { b.Rotate({ 0, 0.5f, 0 }); }, nullptr,
			[](const PhysicsBody& b) { EXPECT_NEAR(std::abs(glm::dot(b.GetRotation(), glm::angleAxis(0.5f, glm::vec3(0, 1, 0)))), 1.0f, 1e-5f); } },
	};

	std::vector<Entity> entities;
	for (const OperationCase& c : cases)
		entities.push_back(AddBox(c.Name, glm::vec3(0.0f), c.Type));
	// Far apart layers would be simpler, but every case runs before any step, so overlaps never act.
	MakeWorld();
	NewAppLog();

	for (size_t i = 0; i < std::size(cases); ++i)
	{
		SCOPED_TRACE(cases[i].Name);
		Ref<PhysicsBody> body = Body(entities[i]);
		ASSERT_TRUE(body);
		cases[i].Operation(*body);
		const std::string log = NewAppLog();
		if (cases[i].Refusal)
			EXPECT_THAT(log, ::testing::HasSubstr(cases[i].Refusal));
		else
			EXPECT_EQ(log, "");
		if (cases[i].Check)
			cases[i].Check(*body);
	}
}

// A radial impulse of radius 5 reaches a centre of mass at 5 (with nothing left under linear
// falloff) and nothing at 5.01.
TEST_F(BulletBodyTest, RadialImpulseReachesExactlyItsRadius)
{
	struct Case { float Distance; EFalloffMode Falloff; float Speed; };
	const Case cases[] = {
		{ 5.0f, EFalloffMode::Constant, 10.0f },
		{ 5.0f, EFalloffMode::Linear, 0.0f },
		{ 2.5f, EFalloffMode::Linear, 5.0f },
		{ 5.01f, EFalloffMode::Constant, 0.0f },
		{ 5.01f, EFalloffMode::Linear, 0.0f },
	};
	std::vector<Entity> entities;
	for (size_t i = 0; i < std::size(cases); ++i)
		entities.push_back(AddBox("Target", { 0.0f, 0.0f, 100.0f * float(i) }, EBodyType::Dynamic));
	MakeWorld();

	for (size_t i = 0; i < std::size(cases); ++i)
	{
		SCOPED_TRACE(testing::Message() << "distance " << cases[i].Distance << " falloff " << uint32_t(cases[i].Falloff));
		Ref<PhysicsBody> body = Body(entities[i]);
		const glm::vec3 origin = body->GetTranslation() - glm::vec3(cases[i].Distance, 0.0f, 0.0f);
		body->AddRadialImpulse(origin, 5.0f, 10.0f, cases[i].Falloff, true);
		ExpectVector(body->GetLinearVelocity(), { cases[i].Speed, 0.0f, 0.0f });
	}
}

// Bullet flags a body of zero mass static: a kinematic body whose mass a script sets, and a body
// switched to kinematic, stay kinematic and keep accepting what static bodies refuse.
TEST_F(BulletBodyTest, KinematicBodyStaysKinematicAfterMassChanges)
{
	Entity lift = AddBox("Lift", { 0.0f, 2.0f, 0.0f }, EBodyType::Kinematic);
	Entity crate = AddBox("Crate", { 5.0f, 2.0f, 0.0f }, EBodyType::Dynamic);
	crate.GetComponent<RigidBodyComponent>().EnableDynamicTypeChange = true;
	MakeWorld();
	Body(lift)->SetMass(3.0f);
	World->SetBodyType(crate, EBodyType::Kinematic);
	NewAppLog();
	for (Entity entity : { lift, crate })
	{
		EXPECT_FALSE(Body(entity)->IsStatic()) << entity.Name();
		EXPECT_TRUE(Body(entity)->IsKinematic()) << entity.Name();
		Body(entity)->SetSleepState(true);
		Body(entity)->SetLinearDrag(0.5f);
		EXPECT_EQ(NewAppLog(), "") << entity.Name();
	}
}

// Through the world: dynamic bodies in range are pushed, a static and a kinematic one are left
// alone without complaint, and a body at the origin itself gets no non-finite push.
TEST_F(BulletBodyTest, WorldRadialImpulsePushesOnlyDynamicBodies)
{
	Entity near = AddBox("Near", { 2.0f, 0.0f, 0.0f }, EBodyType::Dynamic);
	Entity centre = AddBox("Centre", { 0.0f, 0.0f, 0.0f }, EBodyType::Dynamic);
	Entity wall = AddBox("Wall", { -2.0f, 0.0f, 0.0f }, EBodyType::Static);
	Entity lift = AddBox("Lift", { 0.0f, 2.0f, 0.0f }, EBodyType::Kinematic);
	MakeWorld();
	NewAppLog();

	World->AddRadialImpulse({ 0.0f, 0.0f, 0.0f }, 5.0f, 3.0f, EFalloffMode::Constant, true);
	ExpectVector(Body(near)->GetLinearVelocity(), { 3, 0, 0 });
	ExpectVector(Body(centre)->GetLinearVelocity(), { 0, 0, 0 });
	ExpectVector(Body(wall)->GetTranslation(), { -2, 0, 0 });
	ExpectVector(Body(lift)->GetLinearVelocity(), { 0, 0, 0 });
	EXPECT_EQ(NewAppLog(), "");
}

// A static body moved through its body takes its entity along before the next update.
TEST_F(BulletBodyTest, StaticBodyMovedThroughItsBodyCarriesItsEntity)
{
	Entity wall = AddBox("Wall", { 0.0f, 0.0f, 0.0f }, EBodyType::Static);
	MakeWorld();
	Body(wall)->SetTranslation({ 4.0f, 1.0f, 0.0f });
	Body(wall)->SetRotation(glm::angleAxis(0.25f, glm::vec3(0, 0, 1)));
	ExpectVector(wall.GetComponent<TransformComponent>().Translation, { 0, 0, 0 });

	Step();
	ExpectVector(wall.GetComponent<TransformComponent>().Translation, { 4, 1, 0 });
	EXPECT_NEAR(std::abs(glm::dot(wall.GetComponent<TransformComponent>().GetRotation(), glm::angleAxis(0.25f, glm::vec3(0, 0, 1)))), 1.0f, 1e-5f);
}

// Locks: all three rotation axes locked keeps the entity's rotation out of the write-back, two
// do not; a locked translation axis never moves.
TEST_F(BulletBodyTest, AxisLocksDecideWhatMovesAndWhatIsWritten)
{
	constexpr uint32_t RotX = uint32_t(EActorAxis::RotationX), RotY = uint32_t(EActorAxis::RotationY), RotZ = uint32_t(EActorAxis::RotationZ);
	struct Case { const char* Name; uint32_t Locked; bool RotationWritten; };
	const Case cases[] = {
		{ "three rotations locked", RotX | RotY | RotZ, false },
		{ "two rotations locked", RotX | RotY, true },
		{ "Y translation locked", uint32_t(EActorAxis::TranslationY), true },
	};
	std::vector<Entity> entities;
	for (size_t i = 0; i < std::size(cases); ++i)
	{
		Entity entity = AddBox(cases[i].Name, { 10.0f * float(i), 5.0f, 0.0f }, EBodyType::Dynamic);
		RigidBodyComponent& rigidBody = entity.GetComponent<RigidBodyComponent>();
		rigidBody.LockedAxes = cases[i].Locked;
		rigidBody.InitialAngularVelocity = { 0.0f, 0.0f, 2.0f };
		entities.push_back(entity);
	}
	MakeWorld();
	// The entities turn away from their bodies; only a write-back of the rotation turns them back.
	const glm::quat turned = glm::angleAxis(0.7f, glm::vec3(1, 0, 0));
	for (Entity entity : entities)
		entity.GetComponent<TransformComponent>().SetRotation(turned);
	Body(entities[2])->AddForce({ 1.0f, 4.0f, 0.0f }, EForceMode::VelocityChange, true);

	Step(30);
	for (size_t i = 0; i < std::size(cases); ++i)
	{
		SCOPED_TRACE(cases[i].Name);
		const TransformComponent& transform = entities[i].GetComponent<TransformComponent>();
		const float sameAsTurned = std::abs(glm::dot(transform.GetRotation(), turned));
		if (cases[i].RotationWritten)
			EXPECT_NEAR(std::abs(glm::dot(transform.GetRotation(), Body(entities[i])->GetRotation())), 1.0f, 1e-5f);
		else
			EXPECT_NEAR(sameAsTurned, 1.0f, 1e-6f);
	}
	const TransformComponent& slider = entities[2].GetComponent<TransformComponent>();
	EXPECT_NEAR(slider.Translation.y, 5.0f, 1e-5f) << "neither gravity nor the push moves a locked axis";
	EXPECT_NEAR(slider.Translation.x, 20.0f + 30.0f * StepSeconds, 5e-3f);
}

// The motion type changes only for a body whose component allows it; otherwise an error, never a crash.
TEST_F(BulletBodyTest, BodyTypeChangesOnlyWhenTheComponentAllowsIt)
{
	Entity fixed = AddBox("Fixed", { 0.0f, 5.0f, 0.0f }, EBodyType::Static);
	Entity changeable = AddBox("Changeable", { 10.0f, 5.0f, 0.0f }, EBodyType::Static);
	changeable.GetComponent<RigidBodyComponent>().EnableDynamicTypeChange = true;
	Entity bare = GetScene().CreateEntity("Bare");
	MakeWorld();
	NewAppLog();

	World->SetBodyType(fixed, EBodyType::Dynamic);
	EXPECT_THAT(NewAppLog(), ::testing::HasSubstr("does not enable dynamic type change"));
	World->SetBodyType(bare, EBodyType::Dynamic);
	EXPECT_THAT(NewAppLog(), ::testing::HasSubstr("Entity does not have a body component!"));
	World->SetBodyType(changeable, EBodyType::Dynamic);
	EXPECT_TRUE(Body(changeable)->IsDynamic());

	Step(30);
	EXPECT_NEAR(fixed.GetComponent<TransformComponent>().Translation.y, 5.0f, 1e-5f);
	EXPECT_LT(changeable.GetComponent<TransformComponent>().Translation.y, 4.0f) << "the changed body falls";
}

// A compound weighs its body's Mass, shared among its children by volume: two unit cubes 1 m
// either side of the centre under 2 kg are 1 kg each, with I_yy = 2 × (1/6 + 1) kg·m².
TEST_F(BulletBodyTest, CompoundSpreadsTheBodyMassOverItsChildren)
{
	Entity dumbbell = GetScene().CreateEntity("Dumbbell");
	RigidBodyComponent& rigidBody = dumbbell.AddComponent<RigidBodyComponent>();
	rigidBody.BodyType = EBodyType::Dynamic;
	rigidBody.Mass = 2.0f;
	rigidBody.DisableGravity = true;
	CompoundColliderComponent& compound = dumbbell.AddComponent<CompoundColliderComponent>();
	for (float x : { -1.0f, 1.0f })
	{
		Entity weight = GetScene().CreateEntity("Weight");
		weight.GetComponent<TransformComponent>().Translation = { x, 0.0f, 0.0f };
		weight.AddComponent<BoxColliderComponent>();
		compound.CompoundedColliderEntities.push_back(weight.GetUUID());
	}
	MakeWorld();
	ASSERT_EQ(World->GetBodyCount(), 1u) << "the members get no bodies of their own";

	Ref<PhysicsBody> body = Body(dumbbell);
	body->AddForce({ 0.0f, 0.0f, 1.0f }, { 1.0f, 0.0f, 0.0f }, EForceMode::Impulse, true);
	ExpectVector(body->GetLinearVelocity(), { 0.0f, 0.0f, 0.5f });
	// r × F = (1, 0, 0) × (0, 0, 1) = (0, −1, 0)
	ExpectVector(body->GetAngularVelocity(), { 0.0f, -1.0f / (2.0f * (1.0f / 6.0f + 1.0f)), 0.0f });
}

} // namespace Vorna
