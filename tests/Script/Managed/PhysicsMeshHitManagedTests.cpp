#include "Script/Managed/ScriptGlueFixture.h"

#include "Vorna/Script/ScriptEngine.h"

#include "Physics/Bullet/MeshColliderFixture.h"

#include "Tessel/Type.h"

#include <gtest/gtest.h>

namespace Vorna {
namespace {

// A mesh collider cooked into shapes, in a scene playing as the scripts' scene.
class PhysicsMeshHitManagedTest : public TestSupport::MeshColliderFixture
{
protected:
	void TearDown() override
	{
		if (GetScene().IsPlaying())
			GetScene().OnRuntimeStop();
		ScriptEngine::GetMutable().SetSceneContext(nullptr);
		MeshColliderFixture::TearDown();
	}
};

} // namespace

// A hit on a compound shape (a mesh collider's, here) is a hit with its fields written and no
// collider object: there is no shape kind to describe it with.
TEST_F(PhysicsMeshHitManagedTest, CompoundHitCarriesNoColliderObject)
{
	const AssetHandle mesh = AddMesh({ TestSupport::BoxSubmesh(glm::vec3(0.5f)) });
	Entity rock = AddMeshBody("Rock", AddCollider(mesh), { 0.0f, 0.5f, 0.0f }, EBodyType::Dynamic);
	rock.GetComponent<RigidBodyComponent>().DisableGravity = true;
	GetScene().OnRuntimeStart();
	ScriptEngine::GetMutable().SetSceneContext(Ref<Scene>(&GetScene()));
	ASSERT_TRUE(GetScene().GetPhysicsScene()->GetBodyByEntityID(rock.GetUUID())->GetShape(ShapeType::ConvexMesh, 0));
	// The world gathers a mesh collider's shapes into a compound, and rays report that compound.
	RayCastInfo down;
	down.Origin = { 0.0f, 5.0f, 0.0f };
	down.Direction = { 0.0f, -1.0f, 0.0f };
	down.MaxDistance = 10.0f;
	SceneQueryHit native;
	ASSERT_TRUE(GetScene().GetPhysicsScene()->CastRay(down, native));
	ASSERT_TRUE(native.HitCollider && native.HitCollider->GetType() == ShapeType::ImmutableCompound);

	ScriptGlueTest::BoundCoreAssembly bound;
	const Tessel::Type& scripts = bound.Scripts->GetType("ScriptGlueTests.PhysicsScripts");
	EXPECT_EQ(scripts.InvokeStaticMethod<int32_t>("CompoundHit", uint64_t(rock.GetUUID())), 3);
}

} // namespace Vorna
