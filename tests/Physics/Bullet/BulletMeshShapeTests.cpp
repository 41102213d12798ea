#include "Vorna/Physics/Bullet/BulletMeshShapes.h"

#include "MeshColliderFixture.h"

#include <gtest/gtest.h>

namespace Vorna {

using BulletMeshShapeTest = TestSupport::MeshColliderFixture;

// A box resting on a mesh collider floor, dropped from low height: where it comes to rest.
TEST_F(BulletMeshShapeTest, BodiesRestOnTriangleMeshesWhoseOffsetsScaleWithTheEntity)
{
	// The floor's submesh sits 3 m along X in the mesh; the entity doubles X and Z, so the floor
	// spans x from 4 to 8 in the world.
	TestSupport::TestSubmesh flat = TestSupport::FlatSubmesh(1.0f);
	flat.Transform = glm::translate(glm::mat4(1.0f), glm::vec3(3.0f, 0.0f, 0.0f));
	Ref<MeshColliderAsset> floorCollider = AddCollider(AddMesh({ flat }), ECollisionComplexity::UseComplexAsSimple);
	Entity floor = AddMeshBody("Floor", floorCollider, glm::vec3(0.0f), EBodyType::Static);
	floor.GetComponent<TransformComponent>().Scale = { 2.0f, 1.0f, 2.0f };
	Entity onFloor = AddBox("On the floor", { 6.0f, 1.0f, 0.0f }, EBodyType::Dynamic);
	Entity beside = AddBox("Beside it", { 3.0f, 1.0f, 0.0f }, EBodyType::Dynamic);
	MakeWorld();
	ASSERT_TRUE(Body(floor));
	EXPECT_TRUE(Body(floor)->GetShape(ShapeType::TriangleMesh, 0));
	EXPECT_FALSE(Body(floor)->GetShape(ShapeType::ConvexMesh, 0)) << "a flat mesh has no hull";
	Step(90);
	EXPECT_NEAR(Body(onFloor)->GetTranslation().y, 0.5f, 0.05f);
	EXPECT_LT(Body(beside)->GetTranslation().y, -1.0f) << "x = 3 is off the scaled floor";
}

TEST_F(BulletMeshShapeTest, DynamicBodiesTakeTheConvexHalfOfADefaultCollider)
{
	Ref<MeshColliderAsset> crate = AddCollider(AddMesh({ TestSupport::BoxSubmesh(glm::vec3(1.0f)) }));
	AddFloor();
	Entity dynamic = AddMeshBody("Crate", crate, { 0.0f, 3.0f, 0.0f }, EBodyType::Dynamic);
	Entity fixed = AddMeshBody("Pillar", crate, { 10.0f, 1.0f, 0.0f }, EBodyType::Static);
	MakeWorld();
	ASSERT_TRUE(Body(dynamic));
	EXPECT_TRUE(Body(dynamic)->GetShape(ShapeType::ImmutableCompound, 0)) << "a Default collider is its own compound";
	EXPECT_TRUE(Body(dynamic)->GetShape(ShapeType::ConvexMesh, 0));
	EXPECT_FALSE(Body(dynamic)->GetShape(ShapeType::TriangleMesh, 0));
	EXPECT_TRUE(Body(fixed)->GetShape(ShapeType::TriangleMesh, 0)) << "static bodies keep both halves";
	Step(120);
	EXPECT_NEAR(Body(dynamic)->GetTranslation().y, 1.0f, 0.05f);
}

TEST_F(BulletMeshShapeTest, ComplexCollidersOnDynamicBodiesAreRefused)
{
	Ref<MeshColliderAsset> complex = AddCollider(AddMesh({ TestSupport::BoxSubmesh(glm::vec3(1.0f)) }), ECollisionComplexity::UseComplexAsSimple);
	Entity entity = AddMeshBody("Complex", complex, glm::vec3(0.0f), EBodyType::Dynamic);
	MakeWorld();
	NewAppLog();
	EXPECT_FALSE(Body(entity));
}

// A convex mesh whose cooked record is damaged in memory ends without a native shape, and no body is made.
TEST_F(BulletMeshShapeTest, ADamagedCookedHullMakesNoShape)
{
	Ref<MeshColliderAsset> crate = AddCollider(AddMesh({ TestSupport::BoxSubmesh(glm::vec3(1.0f)) }), ECollisionComplexity::UseSimpleAsComplex);
	ASSERT_EQ(Factory().CookMesh(crate).first, ECookingResult::Success);
	SubmeshColliderData& entry = Cache().GetMeshData(crate).SimpleColliderData.Submeshes[0];
	entry.ColliderData.Data[entry.ColliderData.Size - 1] ^= 0x10;
	Entity entity = AddMeshBody("Crate", crate, glm::vec3(0.0f), EBodyType::Dynamic);
	MakeWorld();
	EXPECT_FALSE(Body(entity));
	EXPECT_NE(TestSupport::ReadLogFile("VORNA.log").find("Failed to construct ConvexMesh: cooked shape checksum mismatch"), std::string::npos);
}

} // namespace Vorna
