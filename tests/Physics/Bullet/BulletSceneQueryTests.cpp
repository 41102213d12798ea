#include "Vorna/Physics/Bullet/BulletScene.h"

#include "BulletWorldFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace Vorna {

namespace {

void ExpectNear(const glm::vec3& actual, const glm::vec3& expected, float tolerance)
{
	EXPECT_NEAR(actual.x, expected.x, tolerance);
	EXPECT_NEAR(actual.y, expected.y, tolerance);
	EXPECT_NEAR(actual.z, expected.z, tolerance);
}

} // namespace

using BulletSceneQueryTest = TestSupport::BulletWorldFixture;

TEST_F(BulletSceneQueryTest, ASphereCastStopsWhereItFirstTouchesTheFloor)
{
	Entity floor = AddFloor();
	MakeWorld();
	ShapeCastInfo cast;
	cast.Origin = { 0.0f, 5.0f, 0.0f };
	cast.Direction = { 0.0f, -2.0f, 0.0f };
	cast.MaxDistance = 10.0f;
	cast.Shape.Type = ShapeType::Sphere;
	cast.Shape.Radius = 0.5f;
	SceneQueryHit hit;
	ASSERT_TRUE(World->CastShape(cast, hit));
	EXPECT_EQ(hit.HitEntity, floor.GetUUID());
	ExpectNear(hit.Position, { 0.0f, 0.5f, 0.0f }, 0.01f);
	EXPECT_NEAR(hit.Distance, 4.5f, 0.01f);
	ExpectNear(hit.Normal, { 0.0f, 1.0f, 0.0f }, 1e-3f);
	ASSERT_TRUE(hit.HitCollider);
	EXPECT_EQ(hit.HitCollider->GetType(), ShapeType::Box);

	// Upwards there is nothing: the caller's record stays as it was.
	cast.Direction = { 0.0f, 1.0f, 0.0f };
	SceneQueryHit untouched;
	untouched.HitEntity = 42;
	untouched.Distance = 1.0f;
	EXPECT_FALSE(World->CastShape(cast, untouched));
	EXPECT_EQ(untouched.HitEntity, UUID(42));
	EXPECT_EQ(untouched.Distance, 1.0f);
}

TEST_F(BulletSceneQueryTest, RaysHitSolidBodiesFromInsideAndSkipExcludedOnes)
{
	Entity box = AddBox("Box", { 0.0f, 0.0f, 0.0f }, EBodyType::Static, glm::vec3(1.0f));
	MakeWorld();
	RayCastInfo ray;
	ray.Origin = { 0.2f, 0.1f, 0.0f };
	ray.Direction = { 1.0f, 0.0f, 0.0f };
	ray.MaxDistance = 10.0f;
	SceneQueryHit hit;
	ASSERT_TRUE(World->CastRay(ray, hit));
	EXPECT_EQ(hit.HitEntity, box.GetUUID());
	EXPECT_EQ(hit.Distance, 0.0f);

	ray.Origin = { -5.0f, 0.0f, 0.0f };
	ASSERT_TRUE(World->CastRay(ray, hit));
	EXPECT_NEAR(hit.Distance, 4.0f, 1e-3f);
	ExpectNear(hit.Normal, { -1.0f, 0.0f, 0.0f }, 1e-3f);

	ray.MaxDistance = 0.0f;
	ray.Origin = { 0.2f, 0.1f, 0.0f };
	ASSERT_TRUE(World->CastRay(ray, hit)) << "a ray of no length still starts inside";
	EXPECT_EQ(hit.Distance, 0.0f);
	ray.MaxDistance = 10.0f;

	ray.Origin = { -5.0f, 0.0f, 0.0f };
	ray.ExcludedEntities = { box.GetUUID() };
	EXPECT_FALSE(World->CastRay(ray, hit));
	EXPECT_EQ(hit.HitEntity, UUID(0));
	EXPECT_EQ(hit.Distance, std::numeric_limits<float>::max());
	ray.Origin = { 0.2f, 0.1f, 0.0f };
	EXPECT_FALSE(World->CastRay(ray, hit)) << "an excluded body is not hit from inside either";
}

// A start within a body's bounding box but outside the body itself is not inside: the ray goes on to its surface.
TEST_F(BulletSceneQueryTest, RaysFromTheCornerOfABoundingBoxHitTheSurface)
{
	Entity ball = GetScene().CreateEntity("Ball");
	ball.AddComponent<SphereColliderComponent>().Radius = 1.0f;
	ball.AddComponent<RigidBodyComponent>().BodyType = EBodyType::Static;
	MakeWorld();
	RayCastInfo ray;
	ray.Origin = { 0.9f, 0.9f, 0.0f }; // |origin| = 1.27
	ray.Direction = { -1.0f, -1.0f, 0.0f };
	ray.MaxDistance = 10.0f;
	SceneQueryHit hit;
	ASSERT_TRUE(World->CastRay(ray, hit));
	EXPECT_EQ(hit.HitEntity, ball.GetUUID());
	EXPECT_NEAR(hit.Distance, std::sqrt(2.0f) * 0.9f - 1.0f, 1e-3f);
}

TEST_F(BulletSceneQueryTest, OverlapsSeeBodiesButNotSensorsAndEachCallReplacesTheList)
{
	Entity wall = AddBox("Wall", { 1.2f, 0.0f, 0.0f }, EBodyType::Static);
	Entity sensor = AddBox("Sensor", { -1.2f, 0.0f, 0.0f }, EBodyType::Static);
	sensor.GetComponent<RigidBodyComponent>().IsTrigger = true;
	Entity far = AddBox("Far", { 0.0f, 0.0f, 5.0f }, EBodyType::Static);
	MakeWorld();

	ShapeOverlapInfo overlap;
	overlap.Shape.Type = ShapeType::Sphere;
	overlap.Shape.Radius = 1.0f;
	SceneQueryHit* hits = nullptr;
	ASSERT_EQ(World->OverlapShape(overlap, &hits), 1u);
	EXPECT_EQ(hits[0].HitEntity, wall.GetUUID());

	overlap.Origin = { 0.0f, 0.0f, 5.0f };
	overlap.Shape.Type = ShapeType::Box;
	overlap.Shape.HalfExtent = glm::vec3(0.2f);
	ASSERT_EQ(World->OverlapShape(overlap, &hits), 1u);
	EXPECT_EQ(hits[0].HitEntity, far.GetUUID());
}

// Mesh shapes are not query shapes: refused with an error, and the program goes on.
TEST_F(BulletSceneQueryTest, QueriesWithOtherShapesAreRefused)
{
	AddFloor();
	MakeWorld();
	ShapeCastInfo cast;
	cast.Direction = { 0.0f, -1.0f, 0.0f };
	cast.MaxDistance = 10.0f;
	cast.Shape.Type = ShapeType::ConvexMesh;
	SceneQueryHit hit;
	EXPECT_FALSE(World->CastShape(cast, hit));
	ShapeOverlapInfo overlap;
	overlap.Shape.Type = ShapeType::TriangleMesh;
	SceneQueryHit* hits = nullptr;
	EXPECT_EQ(World->OverlapShape(overlap, &hits), 0u);
	EXPECT_NE(TestSupport::ReadLogFile("VORNA.log").find("Cannot overlap mesh or compound shapes"), std::string::npos);
}

// A body touched by the sphere with two of its parts is pushed once.
TEST_F(BulletSceneQueryTest, RadialImpulsesPushEachBodyOnce)
{
	Entity pair = AddBox("Pair", { 1.0f, 0.0f, 0.0f }, EBodyType::Dynamic, glm::vec3(0.1f));
	Entity other = GetScene().CreateEntity("Other half");
	GetScene().ParentEntity(other, pair);
	other.GetComponent<TransformComponent>().Translation = { 0.0f, 0.5f, 0.0f };
	other.AddComponent<BoxColliderComponent>().HalfSize = glm::vec3(0.1f);
	pair.AddComponent<CompoundColliderComponent>().CompoundedColliderEntities = { pair.GetUUID(), other.GetUUID() };
	pair.GetComponent<RigidBodyComponent>().DisableGravity = true;
	MakeWorld();
	World->AddRadialImpulse(glm::vec3(0.0f), 3.0f, 2.0f, EFalloffMode::Constant, true);
	EXPECT_NEAR(glm::length(Body(pair)->GetLinearVelocity()), 2.0f, 1e-3f);
}

} // namespace Vorna
