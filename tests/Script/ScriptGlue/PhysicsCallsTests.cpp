#include "Vorna/Script/ScriptGlue/PhysicsCalls.h"

#include "Vorna/Script/ComponentFunctions.h"

#include "Tessel/Memory.h"

#include "ScriptPhysicsFixture.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <vector>

namespace Vorna {

namespace {

using namespace InternalCalls;
using ::testing::HasSubstr;

// Managed type ids the tests register as component types: boxes have the first, nothing the second.
constexpr int32_t HasBoxTypeID = 9001;
constexpr int32_t HasSphereTypeID = 9002;

// A floor, three boxes in a row and a sphere, as a script sees them in play.
class PhysicsCallsTest : public TestSupport::ScriptPhysicsFixture
{
protected:
	void SetUp() override
	{
		ScriptPhysicsFixture::SetUp();
		s_HasComponentFuncs[HasBoxTypeID] = [](Entity& e) { return e.HasComponent<BoxColliderComponent>(); };
		s_HasComponentFuncs[HasSphereTypeID] = [](Entity& e) { return e.HasComponent<SphereColliderComponent>(); };
		Floor = AddBody("Floor", { 0.0f, -0.5f, 0.0f }, EBodyType::Static);
		Floor.GetComponent<BoxColliderComponent>().HalfSize = { 50.0f, 0.5f, 50.0f };
		for (int i = 0; i < 3; ++i)
			Boxes.push_back(AddBody("Box" + std::to_string(i), { 3.0f * float(i), 0.5f, 0.0f }, EBodyType::Dynamic));
		Ball = GetScene().CreateEntity("Ball");
		Ball.GetComponent<TransformComponent>().Translation = { 0.0f, 0.5f, 10.0f };
		Ball.AddComponent<SphereColliderComponent>();
		Ball.AddComponent<RigidBodyComponent>().BodyType = EBodyType::Dynamic;
	}

	void TearDown() override
	{
		s_HasComponentFuncs.erase(HasBoxTypeID);
		s_HasComponentFuncs.erase(HasSphereTypeID);
		ScriptPhysicsFixture::TearDown();
	}

	Entity Floor, Ball;
	std::vector<Entity> Boxes;
};

// A ray straight down from above the first box.
struct Ray
{
	RaycastData Data{};
	std::vector<Tessel::ReflectionType> Required;
	std::vector<uint64_t> Excluded;

	Ray(glm::vec3 origin, glm::vec3 direction, float maxDistance, std::vector<int32_t> required = {}, std::vector<uint64_t> excluded = {})
		: Excluded(std::move(excluded))
	{
		Data.Origin = origin;
		Data.Direction = direction;
		Data.MaxDistance = maxDistance;
		for (int32_t id : required)
			Required.push_back({ id });
		Data.RequiredComponentTypes = { Required.empty() ? nullptr : Required.data(), 0, int32_t(Required.size()), 0 };
		Data.ExcludedEntities = { Excluded.empty() ? nullptr : Excluded.data(), 0, int32_t(Excluded.size()), 0 };
	}
};

SceneQueryHitInterop Filled()
{
	SceneQueryHitInterop hit;
	std::memset(&hit, 0x5A, sizeof(hit));
	return hit;
}

bool SameBytes(const SceneQueryHitInterop& a, const SceneQueryHitInterop& b)
{
	return std::memcmp(&a, &b, sizeof(a)) == 0;
}

} // namespace

// The ray query table: the closest body, an excluded one passed through, the required types
// (any one suffices), and a direction of length 2 that still reaches MaxDistance units only.
TEST_F(PhysicsCallsTest, CastRayTable)
{
	Play();
	const uint64_t box = Boxes[0].GetUUID(), floor = Floor.GetUUID();
	struct Case
	{
		const char* Name;
		Ray Query;
		uint64_t Entity; // 0: no hit
		float Distance;
	};
	const Case cases[] = {
		{ "hit", Ray({ 0, 5, 0 }, { 0, -1, 0 }, 10.0f), box, 4.0f },
		{ "excluded", Ray({ 0, 5, 0 }, { 0, -1, 0 }, 10.0f, {}, { box }), floor, 5.0f },
		{ "required missing", Ray({ 0, 5, 0 }, { 0, -1, 0 }, 10.0f, { HasSphereTypeID }), 0, 0.0f },
		{ "any required suffices", Ray({ 0, 5, 0 }, { 0, -1, 0 }, 10.0f, { HasSphereTypeID, HasBoxTypeID }), box, 4.0f },
		{ "unknown type ends the walk", Ray({ 0, 5, 0 }, { 0, -1, 0 }, 10.0f, { -1, HasBoxTypeID }), 0, 0.0f },
		{ "direction length 2 reaches 10", Ray({ 0, 10.5f, 0 }, { 0, -2, 0 }, 10.0f), box, 9.5f },
		{ "and not 20", Ray({ 0, 11.5f, 0 }, { 0, -2, 0 }, 10.0f), 0, 0.0f },
	};
	for (const Case& c : cases)
	{
		SceneQueryHitInterop hit = Filled();
		const ManagedObjectRecord callerCollider = hit.HitCollider;
		const bool found = Physics_CastRay(&c.Query.Data, &hit);
		EXPECT_EQ(found, c.Entity != 0) << c.Name;
		EXPECT_EQ(hit.HitEntity, c.Entity) << c.Name;
		if (!found)
		{
			EXPECT_EQ(hit.Position, glm::vec3(0.0f)) << c.Name << ": cleared";
			EXPECT_EQ(hit.HitCollider.Handle, nullptr) << c.Name;
			continue;
		}
		EXPECT_NEAR(hit.Distance, c.Distance, 1e-3f) << c.Name;
		EXPECT_NEAR(hit.Normal.y, 1.0f, 1e-4f) << c.Name;
		EXPECT_NEAR(hit.Position.y, c.Entity == box ? 1.0f : 0.0f, 1e-3f) << c.Name;
		EXPECT_EQ(hit.HitCollider.Handle, callerCollider.Handle) << c.Name << ": no managed runtime, no collider object";
	}
	EXPECT_EQ(NewLog(), "");
}

// Casts answer no hit in an editor scene (record untouched) and in a scene that is not running
// (reported once); a shape object that is empty makes both shape queries refuse, outputs untouched.
TEST_F(PhysicsCallsTest, QueriesWithoutAWorldOrWithABadShapeAnswerNoHit)
{
	const Ray down({ 0, 5, 0 }, { 0, -1, 0 }, 10.0f);
	SceneQueryHitInterop hit = Filled();
	EXPECT_FALSE(Physics_CastRay(&down.Data, &hit));
	EXPECT_FALSE(Physics_CastRay(&down.Data, &hit));
	EXPECT_EQ(hit.HitEntity, 0u);
	EXPECT_EQ(CountOf(NewLog(), "Physics_CastRay"), 1u) << "not running: reported once";

	Play();
	ShapeQueryData shape{};
	shape.Direction = { 0, -1, 0 };
	shape.MaxDistance = 10.0f;
	shape.Origin = { 0, 5, 0 };
	hit = Filled();
	EXPECT_FALSE(Physics_CastShape(&shape, &hit));
	EXPECT_TRUE(SameBytes(hit, Filled()));
	Tessel::Array<SceneQueryHitInterop> hits{};
	EXPECT_EQ(Physics_OverlapShape(&shape, &hits), 0);
	EXPECT_EQ(hits.m_Elements, nullptr);
	EXPECT_EQ(hits.m_Length, 0);
	Stop();
	NewLog();

	Ref<Scene> editor = Ref<Scene>::Create("Editor", true);
	ScriptEngine::GetMutable().SetSceneContext(editor);
	hit = Filled();
	EXPECT_FALSE(Physics_CastRay(&down.Data, &hit));
	EXPECT_TRUE(SameBytes(hit, Filled())) << "an editor scene leaves the record as the caller filled it";
	const RaycastData2D ray2D{ { 0, 0 }, { 1, 0 }, 5.0f };
	EXPECT_EQ(Physics_Raycast2D(&ray2D).m_Elements, nullptr);
	EXPECT_EQ(NewLog(), "");
	ScriptEngine::GetMutable().SetSceneContext(m_Scene);
}

// Gravity is read and set on the running world, non-finite values are refused, and without a
// world gravity reads zero and the refusal is reported once; a radial impulse pushes the boxes
// within its radius only.
TEST_F(PhysicsCallsTest, GravityAndRadialImpulse)
{
	glm::vec3 gravity(1.0f);
	Physics_GetGravity(&gravity);
	EXPECT_EQ(gravity, glm::vec3(0.0f));
	EXPECT_THAT(NewLog(), HasSubstr("Physics_GetGravity"));

	Play();
	const glm::vec3 moon(0.0f, -1.62f, 0.0f);
	Physics_SetGravity(&moon);
	Physics_GetGravity(&gravity);
	EXPECT_EQ(gravity, moon);
	for (float bad : { std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity() })
	{
		const glm::vec3 wrong(0.0f, bad, 0.0f);
		Physics_SetGravity(&wrong);
	}
	Physics_GetGravity(&gravity);
	EXPECT_EQ(gravity, moon);
	EXPECT_EQ(CountOf(NewLog(), "Physics_SetGravity"), 1u);

	const glm::vec3 origin(0.0f, 0.5f, -1.0f);
	Physics_AddRadialImpulse(&origin, 2.0f, 3.0f, 0, 1);
	EXPECT_NEAR(Body(Boxes[0])->GetLinearVelocity().z, 3.0f, 1e-3f) << "1 m away, inside the radius";
	EXPECT_EQ(Body(Boxes[1])->GetLinearVelocity(), glm::vec3(0.0f)) << "outside the radius";
	EXPECT_EQ(NewLog(), "");
}

// The 2D ray reaches |Direction| × MaxDistance and reports every fixture it crosses; none gives an
// empty array.
TEST_F(PhysicsCallsTest, Raycast2DReachesDirectionTimesMaxDistance)
{
	for (float x : { 15.0f, 25.0f })
	{
		Entity body = GetScene().CreateEntity("Plate" + std::to_string(int(x)));
		body.GetComponent<TransformComponent>().Translation = { x, 0.0f, 0.0f };
		body.AddComponent<RigidBody2DComponent>();
		body.AddComponent<BoxCollider2DComponent>();
	}
	Play();
	const RaycastData2D ray{ { 0.0f, 0.0f }, { 2.0f, 0.0f }, 10.0f };
	Tessel::Array<Raycast2DHitInterop> hits = Physics_Raycast2D(&ray);
	ASSERT_EQ(hits.m_Length, 1) << "the plate at 25 is beyond 20 units";
	EXPECT_EQ(hits[0].EntityID, uint64_t(GetScene().TryGetEntityWithTag("Plate15").GetUUID()));
	EXPECT_NEAR(hits[0].Distance, 14.5f, 1e-3f);
	EXPECT_NEAR(hits[0].Normal.x, -1.0f, 1e-4f);
	Tessel::Memory::FreeHGlobal(hits.m_Elements);

	const RaycastData2D miss{ { 0.0f, 5.0f }, { 1.0f, 0.0f }, 100.0f };
	Tessel::Array<Raycast2DHitInterop> none = Physics_Raycast2D(&miss);
	EXPECT_EQ(none.m_Elements, nullptr);
	EXPECT_EQ(none.m_Length, 0);
}

} // namespace Vorna
