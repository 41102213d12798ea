#include "Vorna/Script/ScriptGlue/RigidBodyComponentCalls.h"

#include "ScriptPhysicsFixture.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace Vorna {

namespace {

using namespace InternalCalls;
using ::testing::HasSubstr;

class RigidBodyCallsTest : public TestSupport::ScriptPhysicsFixture
{
};

const std::string NotDynamic = "non-dynamic body!";
const std::string NotKinematic = "non-kinematic body!";
const std::string NotStatic = "static body!";

// One call as a script makes it, and the refusal the body logs for each motion type ("" = accepted).
struct CallRow
{
	const char* Name;
	std::function<void(uint64_t)> Call;
	std::string Dynamic, Kinematic, Static;
};

std::vector<CallRow> AllCalls()
{
	static glm::vec3 v(1.0f, 2.0f, 3.0f);
	static glm::vec3 out;
	static const Tessel::String defaultLayer = Tessel::String::New("Default");
	return {
		{ "AddForce", [](uint64_t id) { RigidBodyComponent_AddForce(id, &v, 0); }, "", "Cannot apply force to a " + NotDynamic, "Cannot apply force to a " + NotDynamic },
		{ "AddForceAtLocation", [](uint64_t id) { RigidBodyComponent_AddForceAtLocation(id, &v, &v, 1); }, "", "Cannot apply force to a " + NotDynamic, "Cannot apply force to a " + NotDynamic },
		{ "AddTorque", [](uint64_t id) { RigidBodyComponent_AddTorque(id, &v, 0); }, "", "Cannot apply torque to a " + NotDynamic, "Cannot apply torque to a " + NotDynamic },
		{ "GetLinearVelocity", [](uint64_t id) { RigidBodyComponent_GetLinearVelocity(id, &out); }, "", "", "" },
		{ "SetLinearVelocity", [](uint64_t id) { RigidBodyComponent_SetLinearVelocity(id, &v); }, "", "Cannot set linear velocity on a " + NotDynamic, "Cannot set linear velocity on a " + NotDynamic },
		{ "GetAngularVelocity", [](uint64_t id) { RigidBodyComponent_GetAngularVelocity(id, &out); }, "", "", "" },
		{ "SetAngularVelocity", [](uint64_t id) { RigidBodyComponent_SetAngularVelocity(id, &v); }, "", "Cannot set angular velocity on a " + NotDynamic, "Cannot set angular velocity on a " + NotDynamic },
		{ "GetMaxLinearVelocity", [](uint64_t id) { RigidBodyComponent_GetMaxLinearVelocity(id); }, "", "Cannot get max linear velocity on a " + NotDynamic, "Cannot get max linear velocity on a " + NotDynamic },
		{ "SetMaxLinearVelocity", [](uint64_t id) { RigidBodyComponent_SetMaxLinearVelocity(id, 100.0f); }, "", "Cannot set max linear velocity on a " + NotDynamic, "Cannot set max linear velocity on a " + NotDynamic },
		{ "GetMaxAngularVelocity", [](uint64_t id) { RigidBodyComponent_GetMaxAngularVelocity(id); }, "", "Cannot get max angular velocity on a " + NotDynamic, "Cannot get max angular velocity on a " + NotDynamic },
		{ "SetMaxAngularVelocity", [](uint64_t id) { RigidBodyComponent_SetMaxAngularVelocity(id, 10.0f); }, "", "Cannot set max angular velocity on a " + NotDynamic, "Cannot set max angular velocity on a " + NotDynamic },
		{ "GetLinearDrag", [](uint64_t id) { RigidBodyComponent_GetLinearDrag(id); }, "", "", "" },
		{ "SetLinearDrag", [](uint64_t id) { RigidBodyComponent_SetLinearDrag(id, 0.5f); }, "", "", "Cannot set linear drag on a " + NotStatic },
		{ "GetAngularDrag", [](uint64_t id) { RigidBodyComponent_GetAngularDrag(id); }, "", "", "" },
		{ "SetAngularDrag", [](uint64_t id) { RigidBodyComponent_SetAngularDrag(id, 0.5f); }, "", "", "Cannot set angular drag on a " + NotStatic },
		{ "Rotate", [](uint64_t id) { RigidBodyComponent_Rotate(id, &v); }, "Cannot call Rotate() on a " + NotKinematic, "", "Cannot call Rotate() on a " + NotKinematic },
		{ "GetLayer", [](uint64_t id) { RigidBodyComponent_GetLayer(id); }, "", "", "" },
		{ "SetLayer", [](uint64_t id) { RigidBodyComponent_SetLayer(id, 0); }, "", "", "" },
		{ "GetLayerName", [](uint64_t id) { Tessel::String name = RigidBodyComponent_GetLayerName(id); Tessel::String::Free(name); }, "", "", "" },
		{ "SetLayerByName", [](uint64_t id) { RigidBodyComponent_SetLayerByName(id, defaultLayer); }, "", "", "" },
		{ "GetMass", [](uint64_t id) { RigidBodyComponent_GetMass(id); }, "", "", "Static body does not have mass!" },
		{ "SetMass", [](uint64_t id) { RigidBodyComponent_SetMass(id, 2.0f); }, "", "", "Cannot set mass on a " + NotStatic },
		{ "GetBodyType", [](uint64_t id) { RigidBodyComponent_GetBodyType(id); }, "", "", "" },
		{ "SetBodyType", [](uint64_t id) { RigidBodyComponent_SetBodyType(id, RigidBodyComponent_GetBodyType(id)); }, "", "", "" },
		{ "IsTrigger", [](uint64_t id) { RigidBodyComponent_IsTrigger(id); }, "", "", "" },
		{ "SetTrigger", [](uint64_t id) { RigidBodyComponent_SetTrigger(id, 0); }, "", "", "" },
		{ "MoveKinematic", [](uint64_t id) { RigidBodyComponent_MoveKinematic(id, &v, &v, 1.0f); }, "Cannot call MoveKinematic() on a " + NotKinematic, "", "Cannot call MoveKinematic() on a " + NotKinematic },
		{ "SetAxisLock", [](uint64_t id) { RigidBodyComponent_SetAxisLock(id, 8, 0, 0); }, "", "", "" },
		{ "IsAxisLocked", [](uint64_t id) { RigidBodyComponent_IsAxisLocked(id, 8); }, "", "", "" },
		{ "GetLockedAxes", [](uint64_t id) { RigidBodyComponent_GetLockedAxes(id); }, "", "", "" },
		{ "IsSleeping", [](uint64_t id) { RigidBodyComponent_IsSleeping(id); }, "", "", "" },
		{ "SetIsSleeping", [](uint64_t id) { RigidBodyComponent_SetIsSleeping(id, 0); }, "", "", "Cannot change sleep state of a " + NotStatic },
		{ "IsGravityEnabled", [](uint64_t id) { RigidBodyComponent_IsGravityEnabled(id); }, "", "Cannot get gravity on a " + NotDynamic, "Cannot get gravity on a " + NotDynamic },
		{ "SetIsGravityEnabled", [](uint64_t id) { RigidBodyComponent_SetIsGravityEnabled(id, 0); }, "", "Cannot set gravity on a " + NotDynamic, "Cannot set gravity on a " + NotDynamic },
		{ "AddRadialImpulse", [](uint64_t id) { RigidBodyComponent_AddRadialImpulse(id, &v, 100.0f, 1.0f, 0, 0); }, "", "Cannot apply radial impulse to a " + NotDynamic, "Cannot apply radial impulse to a " + NotDynamic },
	};
}

void ExpectNear(const glm::vec3& actual, const glm::vec3& expected, float tolerance, const std::string& what)
{
	EXPECT_NEAR(actual.x, expected.x, tolerance) << what;
	EXPECT_NEAR(actual.y, expected.y, tolerance) << what;
	EXPECT_NEAR(actual.z, expected.z, tolerance) << what;
}

} // namespace

// Every call on a dynamic, a kinematic and a static body is accepted or refused with the body's
// own message, and the calls add none of their own; with no live body (before play) every call
// is silent.
TEST_F(RigidBodyCallsTest, EveryCallIsAcceptedOrRefusedByTheBodyTypeAndSilentWithoutABody)
{
	Entity dynamic = AddBody("Dynamic", { 0, 0, 0 }, EBodyType::Dynamic);
	Entity kinematic = AddBody("Kinematic", { 10, 0, 0 }, EBodyType::Kinematic);
	Entity fixed = AddBody("Static", { 20, 0, 0 }, EBodyType::Static);
	const std::vector<CallRow> calls = AllCalls();
	ASSERT_EQ(calls.size(), 35u);

	for (const CallRow& row : calls)
	{
		row.Call(dynamic.GetUUID());
		EXPECT_EQ(NewLog(), "") << row.Name << " without a live body";
	}

	Play();
	ASSERT_TRUE(Body(dynamic) && Body(kinematic) && Body(fixed));
	for (const CallRow& row : calls)
	{
		for (const auto& [entity, refusal] : { std::pair{ dynamic, row.Dynamic }, std::pair{ kinematic, row.Kinematic }, std::pair{ fixed, row.Static } })
		{
			row.Call(entity.GetUUID());
			const std::string log = NewLog();
			if (refusal.empty())
				EXPECT_EQ(log, "") << row.Name << " on " << entity.Name();
			else
			{
				EXPECT_THAT(log, HasSubstr(refusal)) << row.Name << " on " << entity.Name();
				EXPECT_EQ(CountOf(log, "\n"), 1u) << row.Name << " on " << entity.Name() << ": the body's message alone\n" << log;
			}
		}
	}
}

// Each force mode changes a 2 kg body's velocity as its definition says: at once for impulses and
// velocity changes, over the next 1/60 s step for forces and accelerations; torque turns it.
TEST_F(RigidBodyCallsTest, ForceModesAndTorqueMoveADynamicBody)
{
	Entity box = AddBody("Box", { 0, 5, 0 }, EBodyType::Dynamic);
	box.GetComponent<RigidBodyComponent>().Mass = 2.0f;
	Play();
	const uint64_t id = box.GetUUID();
	const glm::vec3 push(4.0f, 0.0f, 0.0f);
	struct Case
	{
		int32_t Mode;
		float ExpectedSpeed; // m/s along x after the step
	};
	for (const Case& c : { Case{ 0, 4.0f / 2.0f * StepSeconds }, Case{ 1, 4.0f / 2.0f }, Case{ 2, 4.0f }, Case{ 3, 4.0f * StepSeconds } })
	{
		glm::vec3 zero(0.0f);
		RigidBodyComponent_SetLinearVelocity(id, &zero);
		RigidBodyComponent_AddForce(id, &push, c.Mode);
		Step();
		glm::vec3 velocity(-1.0f);
		RigidBodyComponent_GetLinearVelocity(id, &velocity);
		EXPECT_NEAR(velocity.x, c.ExpectedSpeed, 1e-3f) << "mode " << c.Mode;
	}

	glm::vec3 torque(0.0f, 50.0f, 0.0f);
	RigidBodyComponent_AddTorque(id, &torque, 1); // the mode is not used
	Step();
	glm::vec3 spin(0.0f);
	RigidBodyComponent_GetAngularVelocity(id, &spin);
	EXPECT_GT(spin.y, 0.0f);
	EXPECT_EQ(NewLog(), "");
}

// Velocities and their limits reach the body; the limits and drags are also stored in the
// component, even when a static body refuses them.
TEST_F(RigidBodyCallsTest, VelocitiesLimitsAndDragsReachBodyAndComponent)
{
	Entity box = AddBody("Box", { 0, 5, 0 }, EBodyType::Dynamic);
	Entity wall = AddBody("Wall", { 10, 0, 0 }, EBodyType::Static);
	Play();
	const uint64_t id = box.GetUUID();

	glm::vec3 linear(1.0f, 2.0f, 3.0f), angular(0.5f, 0.0f, -0.5f);
	RigidBodyComponent_SetLinearVelocity(id, &linear);
	RigidBodyComponent_SetAngularVelocity(id, &angular);
	glm::vec3 read(0.0f);
	RigidBodyComponent_GetLinearVelocity(id, &read);
	ExpectNear(read, linear, 1e-5f, "linear velocity");
	RigidBodyComponent_GetAngularVelocity(id, &read);
	ExpectNear(read, angular, 1e-5f, "angular velocity");

	RigidBodyComponent_SetMaxLinearVelocity(id, 2.0f);
	RigidBodyComponent_SetMaxAngularVelocity(id, 3.0f);
	EXPECT_FLOAT_EQ(RigidBodyComponent_GetMaxLinearVelocity(id), 2.0f);
	EXPECT_FLOAT_EQ(RigidBodyComponent_GetMaxAngularVelocity(id), 3.0f);
	const RigidBodyComponent& component = box.GetComponent<RigidBodyComponent>();
	EXPECT_FLOAT_EQ(component.MaxLinearVelocity, 2.0f);
	EXPECT_FLOAT_EQ(component.MaxAngularVelocity, 3.0f);
	glm::vec3 fast(10.0f, 0.0f, 0.0f);
	RigidBodyComponent_SetLinearVelocity(id, &fast);
	Step();
	RigidBodyComponent_GetLinearVelocity(id, &read);
	EXPECT_LE(glm::length(read), 2.0f + 1e-3f) << "the limit holds in the world";

	RigidBodyComponent_SetLinearDrag(id, 0.25f);
	RigidBodyComponent_SetAngularDrag(id, 0.75f);
	EXPECT_FLOAT_EQ(RigidBodyComponent_GetLinearDrag(id), 0.25f);
	EXPECT_FLOAT_EQ(RigidBodyComponent_GetAngularDrag(id), 0.75f);
	RigidBodyComponent_SetLinearDrag(wall.GetUUID(), 0.4f);
	EXPECT_THAT(NewLog(), HasSubstr("Cannot set linear drag on a static body!"));
	EXPECT_FLOAT_EQ(wall.GetComponent<RigidBodyComponent>().LinearDrag, 0.4f) << "stored although the body refused";

	// Null vectors: nothing to do, nothing written.
	RigidBodyComponent_SetLinearVelocity(id, nullptr);
	RigidBodyComponent_GetLinearVelocity(id, nullptr);
	RigidBodyComponent_AddForce(id, nullptr, 0);
	RigidBodyComponent_AddForceAtLocation(id, &fast, nullptr, 0);
	RigidBodyComponent_AddTorque(id, nullptr, 0);
	RigidBodyComponent_AddRadialImpulse(id, nullptr, 1.0f, 1.0f, 0, 0);
	RigidBodyComponent_Rotate(id, nullptr);
	RigidBodyComponent_MoveKinematic(id, &fast, nullptr, 1.0f);
	EXPECT_EQ(NewLog(), "");
}

// A kinematic body reaches the target of MoveKinematic after the given time, with the Euler angles
// turned into the rotation by the half-angle rule, and Rotate turns it by axis times angle.
TEST_F(RigidBodyCallsTest, KinematicBodyMovesAndRotates)
{
	Entity lift = AddBody("Lift", { 0, 0, 0 }, EBodyType::Kinematic);
	Play();
	const uint64_t id = lift.GetUUID();
	glm::vec3 target(1.0f, 2.0f, 0.0f), euler(0.0f, glm::half_pi<float>(), 0.0f);
	RigidBodyComponent_MoveKinematic(id, &target, &euler, StepSeconds);
	Step();
	ExpectNear(Body(lift)->GetTranslation(), target, 1e-3f, "moved");
	const glm::quat quarterTurnY(std::cos(glm::quarter_pi<float>()), 0.0f, std::sin(glm::quarter_pi<float>()), 0.0f);
	EXPECT_NEAR(std::abs(glm::dot(Body(lift)->GetRotation(), quarterTurnY)), 1.0f, 1e-3f);

	glm::vec3 turn(0.0f, 0.0f, glm::half_pi<float>());
	const glm::quat before = Body(lift)->GetRotation();
	RigidBodyComponent_Rotate(id, &turn);
	const glm::quat expected = glm::normalize(glm::angleAxis(glm::half_pi<float>(), glm::vec3(0, 0, 1)) * before);
	EXPECT_NEAR(std::abs(glm::dot(Body(lift)->GetRotation(), expected)), 1.0f, 1e-3f);

	EXPECT_EQ(NewLog(), "");
}

// Axis locks combine as bits; layers change by id and by name only for layers that exist;
// trigger, gravity, sleep and mass reach the live body alone.
TEST_F(RigidBodyCallsTest, LocksLayersAndBodyStateChangeTheLiveBodyOnly)
{
	const uint32_t sensors = PhysicsLayerManager::AddLayer("Sensors", true);
	Entity box = AddBody("Box", { 0, 5, 0 }, EBodyType::Dynamic, true);
	Play();
	const uint64_t id = box.GetUUID();

	RigidBodyComponent_SetAxisLock(id, int32_t(EActorAxis::TranslationX) | int32_t(EActorAxis::TranslationY), 1, 1);
	EXPECT_EQ(RigidBodyComponent_GetLockedAxes(id), 3u);
	EXPECT_TRUE(RigidBodyComponent_IsAxisLocked(id, int32_t(EActorAxis::TranslationX) | int32_t(EActorAxis::RotationZ))) << "either bit";
	EXPECT_FALSE(RigidBodyComponent_IsAxisLocked(id, int32_t(EActorAxis::RotationZ)));
	Step(10);
	EXPECT_NEAR(Body(box)->GetTranslation().y, 5.0f, 1e-4f) << "Y locked: gravity cannot move it";
	RigidBodyComponent_SetAxisLock(id, int32_t(EActorAxis::TranslationX), 0, 0);
	EXPECT_EQ(RigidBodyComponent_GetLockedAxes(id), 2u);

	RigidBodyComponent_SetLayer(id, sensors);
	EXPECT_EQ(RigidBodyComponent_GetLayer(id), sensors);
	RigidBodyComponent_SetLayer(id, 17); // names no layer
	EXPECT_EQ(RigidBodyComponent_GetLayer(id), sensors);
	Tessel::String name = RigidBodyComponent_GetLayerName(id);
	EXPECT_EQ(std::string(name), "Sensors");
	Tessel::String::Free(name);
	for (const char* text : { "Default", "NoSuchLayer" })
	{
		Tessel::String layer = Tessel::String::New(text);
		RigidBodyComponent_SetLayerByName(id, layer);
		Tessel::String::Free(layer);
	}
	RigidBodyComponent_SetLayerByName(id, Tessel::String{});
	EXPECT_EQ(RigidBodyComponent_GetLayer(id), 0u) << "Default, then the unknown name and the null text change nothing";
	box.GetComponent<RigidBodyComponent>().LayerID = 23;
	EXPECT_TRUE(RigidBodyComponent_GetLayerName(id).IsEmpty()) << "a layer id that is no longer valid";

	RigidBodyComponent_SetTrigger(id, 1);
	RigidBodyComponent_SetIsGravityEnabled(id, 0);
	RigidBodyComponent_SetMass(id, 4.0f);
	EXPECT_TRUE(RigidBodyComponent_IsTrigger(id));
	EXPECT_FALSE(RigidBodyComponent_IsGravityEnabled(id));
	EXPECT_FLOAT_EQ(RigidBodyComponent_GetMass(id), 4.0f);
	RigidBodyComponent_SetIsSleeping(id, 1);
	EXPECT_TRUE(RigidBodyComponent_IsSleeping(id));
	RigidBodyComponent_SetIsSleeping(id, 0);
	EXPECT_FALSE(RigidBodyComponent_IsSleeping(id));
	EXPECT_EQ(NewLog(), "");

	// Outside play the component holds what it held before: the live body alone changed.
	Stop();
	const RigidBodyComponent& component = box.GetComponent<RigidBodyComponent>();
	EXPECT_FLOAT_EQ(component.Mass, 1.0f);
	EXPECT_FALSE(component.IsTrigger);
	EXPECT_FALSE(component.DisableGravity);
	EXPECT_EQ(component.LockedAxes, 0u);
}

// Outside play nothing has a live body: AddForce changes nothing, getters answer 0 or false and
// leave the caller's vector as it was, component getters still answer, and nothing is logged.
TEST_F(RigidBodyCallsTest, OutsidePlayBodyCallsDoNothingAndComponentGettersAnswer)
{
	Entity box = AddBody("Box", { 0, 5, 0 }, EBodyType::Dynamic);
	box.GetComponent<RigidBodyComponent>().LinearDrag = 0.3f;
	const uint64_t id = box.GetUUID();
	glm::vec3 push(10.0f, 0.0f, 0.0f);
	RigidBodyComponent_AddForce(id, &push, 2);
	EXPECT_FLOAT_EQ(RigidBodyComponent_GetMass(id), 0.0f);
	EXPECT_FALSE(RigidBodyComponent_IsSleeping(id));
	glm::vec3 kept(7.0f, 8.0f, 9.0f);
	RigidBodyComponent_GetLinearVelocity(id, &kept);
	EXPECT_EQ(kept, glm::vec3(7.0f, 8.0f, 9.0f));
	EXPECT_FLOAT_EQ(RigidBodyComponent_GetLinearDrag(id), 0.3f);
	EXPECT_EQ(RigidBodyComponent_GetBodyType(id), int32_t(EBodyType::Dynamic));
	RigidBodyComponent_SetLinearDrag(id, 0.9f);
	EXPECT_FLOAT_EQ(box.GetComponent<RigidBodyComponent>().LinearDrag, 0.3f) << "no body: the component is not written either";
	EXPECT_EQ(NewLog(), "");

	Play();
	glm::vec3 velocity(-1.0f);
	RigidBodyComponent_GetLinearVelocity(id, &velocity);
	EXPECT_EQ(velocity, glm::vec3(0.0f)) << "the earlier push never reached a body";
}

// SetBodyType changes nothing for the same type or with dynamic type change off; with it on, the
// component changes in every scene state and the live body switches its motion type.
TEST_F(RigidBodyCallsTest, SetBodyTypeFollowsDynamicTypeChange)
{
	Entity locked = AddBody("Locked", { 0, 0, 0 }, EBodyType::Static);
	Entity free = AddBody("Free", { 5, 0, 0 }, EBodyType::Static);
	free.GetComponent<RigidBodyComponent>().EnableDynamicTypeChange = true;
	Entity editorOnly = AddBody("EditorOnly", { 10, 0, 0 }, EBodyType::Static);
	editorOnly.GetComponent<RigidBodyComponent>().EnableDynamicTypeChange = true;

	RigidBodyComponent_SetBodyType(editorOnly.GetUUID(), int32_t(EBodyType::Kinematic));
	EXPECT_EQ(editorOnly.GetComponent<RigidBodyComponent>().BodyType, EBodyType::Kinematic) << "no physics scene: the component alone";
	EXPECT_EQ(NewLog(), "");

	Play();
	RigidBodyComponent_SetBodyType(locked.GetUUID(), int32_t(EBodyType::Dynamic));
	EXPECT_EQ(locked.GetComponent<RigidBodyComponent>().BodyType, EBodyType::Static);
	EXPECT_TRUE(Body(locked)->IsStatic());
	RigidBodyComponent_SetBodyType(free.GetUUID(), int32_t(EBodyType::Dynamic));
	EXPECT_EQ(free.GetComponent<RigidBodyComponent>().BodyType, EBodyType::Dynamic);
	EXPECT_TRUE(Body(free)->IsDynamic());
	EXPECT_EQ(NewLog(), "");
}

// A radial impulse pushes a 1 kg body at half the radius with half the strength when it falls
// off linearly, with the full strength when constant, and not at all beyond the radius.
TEST_F(RigidBodyCallsTest, RadialImpulseFallsOffWithDistance)
{
	struct Case
	{
		int32_t Falloff;
		float Distance;
		float ExpectedSpeed; // m/s away from the origin
	};
	const Case cases[] = { { 1, 2.0f, 2.0f }, { 0, 2.0f, 4.0f }, { 7, 2.0f, 4.0f }, { 1, 5.0f, 0.0f } };
	std::vector<Entity> boxes;
	for (size_t i = 0; i < std::size(cases); ++i)
		boxes.push_back(AddBody("Box" + std::to_string(i), { cases[i].Distance, 0.0f, 20.0f * float(i) }, EBodyType::Dynamic));
	Play();
	for (size_t i = 0; i < std::size(cases); ++i)
	{
		glm::vec3 origin(0.0f, 0.0f, 20.0f * float(i));
		RigidBodyComponent_AddRadialImpulse(boxes[i].GetUUID(), &origin, 4.0f, 4.0f, cases[i].Falloff, 0);
		glm::vec3 velocity(0.0f);
		RigidBodyComponent_GetLinearVelocity(boxes[i].GetUUID(), &velocity);
		EXPECT_NEAR(velocity.x, cases[i].ExpectedSpeed, 1e-4f) << "falloff " << cases[i].Falloff << " at " << cases[i].Distance;
	}
}

// A stale entity is reported once per call and entity, names both, and the call answers its
// default; a call that reads the component reports an entity without one.
TEST_F(RigidBodyCallsTest, StaleEntityAndMissingComponentAreReportedOnce)
{
	Entity bare = GetScene().CreateEntity("Bare");
	Play();
	const uint64_t stale = 0x5151;
	for (int i = 0; i < 2; ++i)
	{
		glm::vec3 kept(1.0f);
		RigidBodyComponent_GetLinearVelocity(stale, &kept);
		EXPECT_EQ(kept, glm::vec3(1.0f));
		EXPECT_FLOAT_EQ(RigidBodyComponent_GetLinearDrag(bare.GetUUID()), 0.0f);
	}
	const std::string log = NewLog();
	EXPECT_EQ(CountOf(log, "RigidBodyComponent_GetLinearVelocity"), 1u) << log;
	EXPECT_THAT(log, HasSubstr(std::to_string(stale)));
	EXPECT_EQ(CountOf(log, "RigidBodyComponent_GetLinearDrag"), 1u) << log;
}

} // namespace Vorna
