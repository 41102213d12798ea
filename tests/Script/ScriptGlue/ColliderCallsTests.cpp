#include "Vorna/Script/ScriptGlue/BoxColliderComponentCalls.h"
#include "Vorna/Script/ScriptGlue/CapsuleColliderComponentCalls.h"
#include "Vorna/Script/ScriptGlue/MeshColliderCalls.h"
#include "Vorna/Script/ScriptGlue/MeshColliderComponentCalls.h"
#include "Vorna/Script/ScriptGlue/SphereColliderComponentCalls.h"

#include "Vorna/Physics/MeshColliderAsset.h"
#include "Vorna/Project/Project.h"

#include "ScriptPhysicsFixture.h"
#include "Support/FakeAssetManager.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace Vorna {

namespace {

using namespace InternalCalls;
using ::testing::HasSubstr;

class ColliderCallsTest : public TestSupport::ScriptPhysicsFixture
{
};

// One collider family as scripts reach it.
struct Family
{
	const char* Name;
	const char* SetCall;
	ShapeType Shape;
	std::function<void(Entity)> AddCollider;
	std::function<ColliderMaterial(Entity)> Stored;
	bool (*Get)(uint64_t, ColliderMaterial*);
	void (*Set)(uint64_t, const ColliderMaterial*);
};

template<typename Collider>
Family MakeFamily(const char* name, const char* setCall, ShapeType shape, bool (*get)(uint64_t, ColliderMaterial*), void (*set)(uint64_t, const ColliderMaterial*))
{
	return { name, setCall, shape, [](Entity e) { e.AddComponent<Collider>(); },
		[](Entity e) {
			const Collider& c = e.GetComponent<Collider>();
			return ColliderMaterial{ c.Friction, c.Restitution };
		},
		get, set };
}

std::vector<Family> Families()
{
	return {
		MakeFamily<BoxColliderComponent>("Box", "BoxColliderComponent_SetMaterial", ShapeType::Box, BoxColliderComponent_GetMaterial, BoxColliderComponent_SetMaterial),
		MakeFamily<SphereColliderComponent>("Sphere", "SphereColliderComponent_SetMaterial", ShapeType::Sphere, SphereColliderComponent_GetMaterial, SphereColliderComponent_SetMaterial),
		MakeFamily<CapsuleColliderComponent>("Capsule", "CapsuleColliderComponent_SetMaterial", ShapeType::Capsule, CapsuleColliderComponent_GetMaterial, CapsuleColliderComponent_SetMaterial),
	};
}

// An asset that only has a type, standing for meshes and textures the queries never open.
class TypedAsset : public Asset
{
public:
	explicit TypedAsset(AssetType type) : m_Type(type) {}
	AssetType GetAssetType() const override { return m_Type; }

private:
	AssetType m_Type;
};

const ColliderMaterial Slippery{ 0.2f, 0.9f };
const ColliderMaterial Default{};

} // namespace

// With a live body, the family's shapes and then the component take the material, and the getter
// reads it back; outside play neither changes and one error per call and entity is logged.
TEST_F(ColliderCallsTest, MaterialReachesShapesAndComponentOnlyWithALiveBody)
{
	std::vector<Entity> entities;
	for (const Family& family : Families())
	{
		Entity entity = GetScene().CreateEntity(family.Name);
		entity.GetComponent<TransformComponent>().Translation = { 5.0f * float(entities.size()), 0.0f, 0.0f };
		family.AddCollider(entity);
		entity.AddComponent<RigidBodyComponent>().BodyType = EBodyType::Dynamic;
		entities.push_back(entity);
	}

	const std::vector<Family> families = Families();
	for (size_t i = 0; i < families.size(); ++i)
	{
		families[i].Set(entities[i].GetUUID(), &Slippery);
		families[i].Set(entities[i].GetUUID(), &Slippery);
		EXPECT_EQ(families[i].Stored(entities[i]), Default) << families[i].Name << " outside play";
		ColliderMaterial read{ -1.0f, -1.0f };
		EXPECT_TRUE(families[i].Get(entities[i].GetUUID(), &read));
		EXPECT_EQ(read, Default);
	}
	const std::string log = NewLog();
	for (const Family& family : families)
		EXPECT_EQ(CountOf(log, family.SetCall), 1u) << family.Name << "\n" << log;

	Play();
	for (size_t i = 0; i < families.size(); ++i)
	{
		families[i].Set(entities[i].GetUUID(), &Slippery);
		ColliderMaterial read{};
		EXPECT_TRUE(families[i].Get(entities[i].GetUUID(), &read));
		EXPECT_EQ(read, Slippery) << families[i].Name;
		Ref<PhysicsShape> shape = Body(entities[i])->GetShape(families[i].Shape, 0);
		ASSERT_TRUE(shape && shape->GetMaterial()) << families[i].Name;
		EXPECT_EQ(*shape->GetMaterial(), Slippery) << families[i].Name;
	}
	EXPECT_EQ(NewLog(), "");
}

// A body whose compound holds two sphere colliders gets the material on both spheres; its box
// keeps its own, while a box-family call on an entity whose body has no box changes the component alone.
TEST_F(ColliderCallsTest, EveryShapeOfTheFamilyChangesAndOtherKindsKeepTheirs)
{
	Entity holder = GetScene().CreateEntity("Holder");
	holder.AddComponent<SphereColliderComponent>();
	holder.AddComponent<RigidBodyComponent>().BodyType = EBodyType::Dynamic;
	Entity member = GetScene().CreateEntity("Member");
	member.GetComponent<TransformComponent>().Translation = { 2.0f, 0.0f, 0.0f };
	member.AddComponent<SphereColliderComponent>();
	member.AddComponent<BoxColliderComponent>();
	holder.AddComponent<CompoundColliderComponent>().CompoundedColliderEntities = { holder.GetUUID(), member.GetUUID() };
	Entity lonely = GetScene().CreateEntity("Lonely");
	lonely.GetComponent<TransformComponent>().Translation = { 0.0f, 0.0f, 10.0f };
	lonely.AddComponent<SphereColliderComponent>();
	lonely.AddComponent<BoxColliderComponent>();
	lonely.AddComponent<CompoundColliderComponent>().CompoundedColliderEntities = { member.GetUUID() };
	lonely.AddComponent<RigidBodyComponent>().BodyType = EBodyType::Dynamic;
	// A body whose only sphere is a member's: the entity itself has no sphere collider.
	Entity keeper = GetScene().CreateEntity("Keeper");
	keeper.GetComponent<TransformComponent>().Translation = { 0.0f, 0.0f, 20.0f };
	keeper.AddComponent<CompoundColliderComponent>().CompoundedColliderEntities = { member.GetUUID() };
	keeper.AddComponent<RigidBodyComponent>().BodyType = EBodyType::Dynamic;
	Entity slab = GetScene().CreateEntity("Slab");
	slab.GetComponent<TransformComponent>().Translation = { 0.0f, 0.0f, -10.0f };
	slab.AddComponent<BoxColliderComponent>();
	slab.AddComponent<MeshColliderComponent>();
	slab.AddComponent<RigidBodyComponent>().BodyType = EBodyType::Static;
	Play();

	SphereColliderComponent_SetMaterial(holder.GetUUID(), &Slippery);
	Ref<PhysicsBody> body = Body(holder);
	ASSERT_TRUE(body->GetShape(ShapeType::Sphere, 1));
	for (uint32_t index : { 0u, 1u })
		EXPECT_EQ(*body->GetShape(ShapeType::Sphere, index)->GetMaterial(), Slippery) << "sphere " << index;
	EXPECT_EQ(*body->GetShape(ShapeType::Box, 0)->GetMaterial(), Default);
	EXPECT_FLOAT_EQ(holder.GetComponent<SphereColliderComponent>().Friction, 0.2f);

	// Without the component nothing changes, not even the body's sphere shapes.
	ASSERT_TRUE(Body(keeper)->GetShape(ShapeType::Sphere, 0));
	SphereColliderComponent_SetMaterial(keeper.GetUUID(), &Slippery);
	EXPECT_EQ(*Body(keeper)->GetShape(ShapeType::Sphere, 0)->GetMaterial(), Default);
	EXPECT_THAT(NewLog(), HasSubstr("SphereColliderComponent_SetMaterial"));

	// A mesh collider whose asset is not loadable made no mesh shape: its material changes the
	// component alone, and the body's box keeps its own.
	MeshColliderComponent_SetMaterial(slab.GetUUID(), &Slippery);
	EXPECT_FLOAT_EQ(slab.GetComponent<MeshColliderComponent>().Friction, 0.2f);
	EXPECT_EQ(*Body(slab)->GetShape(ShapeType::Box, 0)->GetMaterial(), Default);

	// Lonely's body is made from its compound's member alone: one box, one sphere of Member's.
	ASSERT_FALSE(Body(lonely)->GetShape(ShapeType::Capsule, 0));
	lonely.AddComponent<CapsuleColliderComponent>();
	CapsuleColliderComponent_SetMaterial(lonely.GetUUID(), &Slippery);
	EXPECT_FLOAT_EQ(lonely.GetComponent<CapsuleColliderComponent>().Restitution, 0.9f) << "no capsule shape: the component alone";
	EXPECT_EQ(NewLog(), "");

	Stop();
	NewLog();
	MeshColliderComponent_SetMaterial(slab.GetUUID(), &Default);
	MeshColliderComponent_SetMaterial(slab.GetUUID(), &Default);
	EXPECT_EQ(CountOf(NewLog(), "MeshColliderComponent_SetMaterial"), 1u) << "no live body: reported once";
	EXPECT_FLOAT_EQ(slab.GetComponent<MeshColliderComponent>().Friction, 0.2f) << "and nothing changed";
}

// GetShape answers null for a kind the body has none of and for an index at or past the count.
TEST_F(ColliderCallsTest, GetShapeIndexCases)
{
	Entity holder = GetScene().CreateEntity("Holder");
	holder.AddComponent<SphereColliderComponent>();
	holder.AddComponent<RigidBodyComponent>().BodyType = EBodyType::Dynamic;
	Play();
	Ref<PhysicsBody> body = Body(holder);
	struct Case
	{
		ShapeType Type;
		uint32_t Index;
		bool Found;
	};
	for (const Case& c : { Case{ ShapeType::Sphere, 0, true }, Case{ ShapeType::Sphere, 1, false }, Case{ ShapeType::Sphere, 0xFFFFFFFFu, false }, Case{ ShapeType::Box, 0, false }, Case{ ShapeType(99), 0, false } })
		EXPECT_EQ(bool(body->GetShape(c.Type, c.Index)), c.Found) << "type " << uint32_t(c.Type) << " index " << c.Index;
}

// The shape getters read the component as stored; the capsule's height is its half height.
TEST_F(ColliderCallsTest, ShapeGettersReadTheComponent)
{
	Entity entity = GetScene().CreateEntity("Shapes");
	entity.GetComponent<TransformComponent>().Scale = glm::vec3(3.0f);
	BoxColliderComponent& box = entity.AddComponent<BoxColliderComponent>();
	box.HalfSize = { 1.0f, 2.0f, 3.0f };
	box.Offset = { 0.5f, 0.0f, -0.5f };
	CapsuleColliderComponent& capsule = entity.AddComponent<CapsuleColliderComponent>();
	capsule.Radius = 0.25f;
	capsule.HalfHeight = 0.5f;
	capsule.Offset = { 0.0f, 1.0f, 0.0f };
	SphereColliderComponent& sphere = entity.AddComponent<SphereColliderComponent>();
	sphere.Radius = 0.75f;
	sphere.Offset = { 0.0f, 0.0f, 2.0f };
	const uint64_t id = entity.GetUUID();

	glm::vec3 read(0.0f);
	BoxColliderComponent_GetHalfSize(id, &read);
	EXPECT_EQ(read, glm::vec3(1.0f, 2.0f, 3.0f));
	BoxColliderComponent_GetOffset(id, &read);
	EXPECT_EQ(read, glm::vec3(0.5f, 0.0f, -0.5f));
	EXPECT_FLOAT_EQ(CapsuleColliderComponent_GetRadius(id), 0.25f);
	EXPECT_FLOAT_EQ(CapsuleColliderComponent_GetHeight(id), 0.5f);
	CapsuleColliderComponent_GetOffset(id, &read);
	EXPECT_EQ(read, glm::vec3(0.0f, 1.0f, 0.0f));
	EXPECT_FLOAT_EQ(SphereColliderComponent_GetRadius(id), 0.75f) << "not scaled by the transform";
	SphereColliderComponent_GetOffset(id, &read);
	EXPECT_EQ(read, glm::vec3(0.0f, 0.0f, 2.0f));
	EXPECT_EQ(NewLog(), "");

	Entity bare = GetScene().CreateEntity("Bare");
	read = glm::vec3(9.0f);
	SphereColliderComponent_GetOffset(bare.GetUUID(), &read);
	EXPECT_EQ(read, glm::vec3(9.0f));
	ColliderMaterial material{ 9.0f, 9.0f };
	EXPECT_FALSE(BoxColliderComponent_GetMaterial(bare.GetUUID(), &material));
	EXPECT_EQ(material, (ColliderMaterial{ 9.0f, 9.0f }));
	SphereColliderComponent_SetMaterial(bare.GetUUID(), &Slippery);
	const std::string log = NewLog();
	EXPECT_THAT(log, HasSubstr("SphereColliderComponent_GetOffset"));
	EXPECT_THAT(log, HasSubstr("SphereColliderComponent_SetMaterial"));
}

// The mesh queries answer from the collider asset and the project's asset manager, silently.
TEST_F(ColliderCallsTest, MeshColliderQueriesAnswerFromTheAssets)
{
	auto manager = Ref<TestSupport::FakeAssetManager>::Create();
	Project::SetActiveState(Ref<Project>::Create(), manager);
	auto addAsset = [&](Ref<Asset> asset) {
		asset->Handle = AssetHandle();
		manager->Known[asset->Handle] = asset;
		return asset->Handle;
	};
	const AssetHandle staticMesh = addAsset(Ref<TypedAsset>::Create(AssetType::StaticMesh));
	const AssetHandle dynamicMesh = addAsset(Ref<TypedAsset>::Create(AssetType::Mesh));
	const AssetHandle texture = addAsset(Ref<TypedAsset>::Create(AssetType::Texture));
	const AssetHandle unknownMesh = AssetHandle();
	const AssetHandle onStatic = addAsset(Ref<MeshColliderAsset>::Create(staticMesh, ColliderMaterial{}));
	const AssetHandle onDynamic = addAsset(Ref<MeshColliderAsset>::Create(dynamicMesh, ColliderMaterial{}));
	const AssetHandle onUnknown = addAsset(Ref<MeshColliderAsset>::Create(unknownMesh, ColliderMaterial{}));

	EXPECT_TRUE(MeshCollider_IsStaticMesh(staticMesh));
	for (AssetHandle handle : { AssetHandle(0), dynamicMesh, texture, unknownMesh, onStatic })
		EXPECT_FALSE(MeshCollider_IsStaticMesh(handle)) << handle;

	struct Case
	{
		const char* Name;
		AssetHandle Collider;
		bool IsStatic;
		bool Gets;
		uint64_t Written; // what GetColliderMesh leaves in a variable that held 7
	};
	const Case cases[] = {
		{ "static", onStatic, true, true, staticMesh },
		{ "dynamic", onDynamic, false, true, dynamicMesh },
		{ "unknown mesh", onUnknown, false, false, 0 },
		{ "no collider asset", AssetHandle(), false, false, 7 },
	};
	for (const Case& c : cases)
	{
		Entity entity = GetScene().CreateEntity(c.Name);
		entity.AddComponent<MeshColliderComponent>().ColliderHandle = c.Collider;
		uint64_t written = 7;
		EXPECT_EQ(MeshColliderComponent_IsMeshStatic(entity.GetUUID()), c.IsStatic) << c.Name;
		EXPECT_EQ(MeshColliderComponent_GetColliderMesh(entity.GetUUID(), &written), c.Gets) << c.Name;
		EXPECT_EQ(written, c.Written) << c.Name;
	}
	Entity entity = GetScene().CreateEntity("Unknown");
	entity.AddComponent<MeshColliderComponent>().ColliderHandle = onUnknown;
	EXPECT_TRUE(MeshColliderComponent_IsColliderMeshValid(entity.GetUUID(), unknownMesh)) << "only the handles are compared";
	EXPECT_FALSE(MeshColliderComponent_IsColliderMeshValid(entity.GetUUID(), staticMesh));
	EXPECT_EQ(NewLog(), "");
	Project::SetActiveState(nullptr, nullptr);
}

} // namespace Vorna
