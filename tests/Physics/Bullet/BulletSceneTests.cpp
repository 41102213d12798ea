#include "Vorna/Physics/Bullet/BulletScene.h"

#include "Vorna/Physics/PhysicsShape.h"
#include "Vorna/Scene/ScriptComponent.h"
#include "Vorna/Script/ScriptEngine.h"
#include "Vorna/Script/ScriptHost.h"

#include "BulletWorldFixture.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include <map>

namespace Vorna {

using BulletSceneTest = TestSupport::BulletWorldFixture;

// --- Layers --------------------------------------------------------------------------------------

struct LayerCase
{
	const char* Faller;
	const char* Floor;
	bool Collide;
};

void PrintTo(const LayerCase& pair, std::ostream* stream)
{
	*stream << pair.Faller << " on " << pair.Floor;
}

class BulletLayerTest : public TestSupport::BulletWorldFixture, public ::testing::WithParamInterface<LayerCase>
{
};

// A box dropped onto a static box rests on it when their layers collide and falls through when not.
TEST_P(BulletLayerTest, LayersDecideWhetherBodiesCollide)
{
	ASSERT_EQ(PhysicsLayerManager::AddLayer("A", false), 1u);
	Entity floor = AddFloor();
	Entity faller = AddBox("Faller", { 0.0f, 1.0f, 0.0f }, EBodyType::Dynamic);
	floor.GetComponent<RigidBodyComponent>().LayerID = PhysicsLayerManager::GetLayer(GetParam().Floor).LayerID;
	faller.GetComponent<RigidBodyComponent>().LayerID = PhysicsLayerManager::GetLayer(GetParam().Faller).LayerID;
	MakeWorld();

	Step(60);
	const float y = faller.GetComponent<TransformComponent>().Translation.y;
	if (GetParam().Collide)
		EXPECT_NEAR(y, 0.5f, 0.02f);
	else
		EXPECT_LT(y, -2.0f);
}

INSTANTIATE_TEST_SUITE_P(Pairs, BulletLayerTest,
	::testing::Values(LayerCase{ "A", "Default", false }, LayerCase{ "Default", "A", false }, LayerCase{ "A", "A", true }, LayerCase{ "Default", "Default", true }),
	[](const ::testing::TestParamInfo<LayerCase>& pair) { return std::string(pair.param.Faller) + "On" + pair.param.Floor; });

// A layer made after the world was built is read from the live table.
TEST_F(BulletSceneTest, LayerAddedAfterTheWorldWasBuiltIsReadLive)
{
	AddFloor();
	Entity faller = AddBox("Faller", { 0.0f, 1.0f, 0.0f }, EBodyType::Dynamic);
	MakeWorld();
	const uint32_t late = PhysicsLayerManager::AddLayer("Late", false);
	Body(faller)->SetCollisionLayer(late);

	Step(60);
	EXPECT_LT(faller.GetComponent<TransformComponent>().Translation.y, -2.0f) << "Late and Default do not collide";
}

// A body whose layer names no layer goes on Default, with one error.
TEST_F(BulletSceneTest, UnknownLayerFallsBackToDefault)
{
	Entity crate = AddBox("Crate", { 0.0f, 0.0f, 0.0f }, EBodyType::Dynamic);
	crate.GetComponent<RigidBodyComponent>().LayerID = 9;
	MakeWorld();
	EXPECT_EQ(crate.GetComponent<RigidBodyComponent>().LayerID, 0u);
	EXPECT_THAT(NewAppLog(), ::testing::HasSubstr("Collision layer '9' for RigidBody 'Crate'"));
}

// --- Which entities get bodies, and which shape --------------------------------------------------

TEST_F(BulletSceneTest, CollidersWithoutBodiesBecomeStaticBodiesUnlessACompoundHoldsThem)
{
	Entity loose = GetScene().CreateEntity("Loose");
	loose.AddComponent<BoxColliderComponent>();
	Entity member = AddBox("Member", { 3.0f, 0.0f, 0.0f }, EBodyType::Dynamic);
	Entity holder = GetScene().CreateEntity("Holder");
	holder.AddComponent<RigidBodyComponent>().BodyType = EBodyType::Dynamic;
	holder.AddComponent<CompoundColliderComponent>().CompoundedColliderEntities = { member.GetUUID(), UUID(777) };
	Entity mesh = GetScene().CreateEntity("Mesh");
	mesh.AddComponent<MeshColliderComponent>();
	Entity complex = GetScene().CreateEntity("Complex");
	complex.AddComponent<MeshColliderComponent>().CollisionComplexity = ECollisionComplexity::UseComplexAsSimple;
	Entity empty = GetScene().CreateEntity("Empty");
	empty.AddComponent<RigidBodyComponent>();
	MakeWorld();

	ASSERT_TRUE(loose.HasComponent<RigidBodyComponent>());
	EXPECT_EQ(loose.GetComponent<RigidBodyComponent>().BodyType, EBodyType::Static);
	EXPECT_TRUE(Body(loose) && Body(loose)->IsStatic());
	EXPECT_FALSE(Body(member)) << "its collider belongs to Holder's compound";
	ASSERT_TRUE(Body(holder));
	EXPECT_TRUE(Body(holder)->GetShape(ShapeType::Box, 0)) << "the member's box, the unknown member skipped";
	ASSERT_TRUE(mesh.HasComponent<CompoundColliderComponent>());
	EXPECT_THAT(mesh.GetComponent<CompoundColliderComponent>().CompoundedColliderEntities, ::testing::ElementsAre(mesh.GetUUID()));
	EXPECT_FALSE(complex.HasComponent<CompoundColliderComponent>());
	EXPECT_FALSE(Body(empty));
	EXPECT_THAT(NewAppLog(), ::testing::HasSubstr("Entity does not have a collider component!"));
	EXPECT_EQ(World->CreateBody(empty, BodyAddType::Activate), nullptr);
}

// Member lists that loop back (B → C → B) end: the entity already being gathered is skipped.
TEST_F(BulletSceneTest, CompoundMemberCyclesEnd)
{
	Entity a = GetScene().CreateEntity("A");
	a.AddComponent<RigidBodyComponent>().BodyType = EBodyType::Dynamic;
	Entity b = GetScene().CreateEntity("B");
	b.AddComponent<BoxColliderComponent>();
	Entity c = GetScene().CreateEntity("C");
	c.AddComponent<SphereColliderComponent>();
	a.AddComponent<CompoundColliderComponent>().CompoundedColliderEntities = { b.GetUUID() };
	b.AddComponent<CompoundColliderComponent>().CompoundedColliderEntities = { c.GetUUID(), b.GetUUID() };
	c.AddComponent<CompoundColliderComponent>().CompoundedColliderEntities = { b.GetUUID(), c.GetUUID() };
	MakeWorld();

	ASSERT_TRUE(Body(a));
	EXPECT_TRUE(Body(a)->GetShape(ShapeType::Box, 0));
	EXPECT_TRUE(Body(a)->GetShape(ShapeType::Sphere, 0));
}

// Several collider kinds without a compound: the lowest ShapeType (the box) makes the body, so it
// rests on its 0.5 m half height, not on the sphere's 2 m radius.
TEST_F(BulletSceneTest, SeveralColliderKindsUseTheLowestShapeType)
{
	AddFloor();
	Entity odd = GetScene().CreateEntity("Odd");
	odd.GetComponent<TransformComponent>().Translation = { 0.0f, 3.0f, 0.0f };
	odd.AddComponent<SphereColliderComponent>().Radius = 2.0f;
	odd.AddComponent<CapsuleColliderComponent>();
	odd.AddComponent<BoxColliderComponent>();
	odd.AddComponent<RigidBodyComponent>().BodyType = EBodyType::Dynamic;
	MakeWorld();
	EXPECT_FALSE(Body(odd)->GetShape(ShapeType::Box, 1));
	EXPECT_TRUE(Body(odd)->GetShape(ShapeType::Sphere, 0));

	Step(90);
	EXPECT_NEAR(odd.GetComponent<TransformComponent>().Translation.y, 0.5f, 0.02f);
}

// Outer sizes from the world scale: boxes take absolute products, spheres the largest absolute
// scale component, capsules the X/Z scales for the radius and the Y scale for the cylinder.
TEST_F(BulletSceneTest, ShapesTakeTheirSizeFromTheWorldScale)
{
	struct Case { const char* Name; ShapeType Type; glm::vec3 Scale; glm::vec3 Expected; };
	const Case cases[] = {
		{ "mirrored box", ShapeType::Box, { -2.0f, 1.0f, 3.0f }, { 1.0f, 0.5f, 1.5f } },
		{ "mirrored sphere", ShapeType::Sphere, { -3.0f, 1.0f, 1.0f }, { 1.5f, 0, 0 } },
		{ "all-negative sphere", ShapeType::Sphere, { -2.0f, -3.0f, -4.0f }, { 2.0f, 0, 0 } },
		{ "capsule", ShapeType::Capsule, { 2.0f, 3.0f, 1.0f }, { 1.0f, 3.0f, 0 } },
		{ "mirrored capsule", ShapeType::Capsule, { -3.0f, -2.0f, 1.0f }, { 1.5f, 2.0f, 0 } },
	};
	std::vector<Entity> entities;
	for (const Case& c : cases)
	{
		Entity entity = GetScene().CreateEntity(c.Name);
		entity.GetComponent<TransformComponent>().Scale = c.Scale;
		if (c.Type == ShapeType::Box)
			entity.AddComponent<BoxColliderComponent>().HalfSize = { 0.5f, -0.5f, 0.5f };
		else if (c.Type == ShapeType::Sphere)
			entity.AddComponent<SphereColliderComponent>();
		else
			entity.AddComponent<CapsuleColliderComponent>();
		entities.push_back(entity);
	}
	MakeWorld();

	for (size_t i = 0; i < std::size(cases); ++i)
	{
		SCOPED_TRACE(cases[i].Name);
		Ref<PhysicsShape> shape = Body(entities[i])->GetShape(cases[i].Type, 0);
		ASSERT_TRUE(shape);
		if (auto* box = dynamic_cast<BoxShape*>(shape.Raw()))
		{
			const glm::vec3 half = box->GetHalfSize();
			EXPECT_NEAR(half.x, cases[i].Expected.x, 1e-5f);
			EXPECT_NEAR(half.y, cases[i].Expected.y, 1e-5f);
			EXPECT_NEAR(half.z, cases[i].Expected.z, 1e-5f);
		}
		else if (auto* sphere = dynamic_cast<SphereShape*>(shape.Raw()))
		{
			EXPECT_NEAR(sphere->GetRadius(), cases[i].Expected.x, 1e-5f);
		}
		else if (auto* capsule = dynamic_cast<CapsuleShape*>(shape.Raw()))
		{
			EXPECT_NEAR(capsule->GetRadius(), cases[i].Expected.x, 1e-5f);
			EXPECT_NEAR(capsule->GetHeight(), cases[i].Expected.y, 1e-5f);
		}
	}
}

// --- Kinematic follow ----------------------------------------------------------------------------

// A sleeping kinematic body wakes and moves only when its entity moved by 1e-5 or more; a
// rotation that only flips the quaternion's sign is no move.
TEST_F(BulletSceneTest, KinematicBodiesFollowOnlyRealMoves)
{
	struct Case { const char* Name; glm::vec3 Shift; bool FlipRotation; bool Moves; };
	const Case cases[] = {
		{ "unmoved", { 0, 0, 0 }, false, false },
		{ "moved by 9e-6", { 9e-6f, 0, 0 }, false, false },
		{ "sign-flipped rotation", { 0, 0, 0 }, true, false },
		{ "moved by 1e-3", { 0, 1e-3f, 0 }, false, true },
	};
	const glm::quat turned = glm::angleAxis(0.3f, glm::vec3(0, 1, 0));
	std::vector<Entity> entities;
	for (size_t i = 0; i < std::size(cases); ++i)
	{
		Entity entity = AddBox(cases[i].Name, { 10.0f * float(i), 0.0f, 0.0f }, EBodyType::Kinematic);
		entity.GetComponent<TransformComponent>().SetRotation(turned);
		entities.push_back(entity);
	}
	MakeWorld();

	for (size_t i = 0; i < std::size(cases); ++i)
	{
		Body(entities[i])->SetSleepState(true);
		TransformComponent& transform = entities[i].GetComponent<TransformComponent>();
		transform.Translation += cases[i].Shift;
		if (cases[i].FlipRotation)
			transform.SetRotation(-turned);
	}
	World->UpdateControl(StepContext{ int64_t(StepSeconds * 1e9), 0, nullptr });
	for (size_t i = 0; i < std::size(cases); ++i)
		EXPECT_EQ(Body(entities[i])->IsSleeping(), !cases[i].Moves) << cases[i].Name;
}

// --- Contact events ------------------------------------------------------------------------------

namespace {

// A script runtime that records "Name.Method(other entity's name)" for every call.
class ContactScriptHost : public ScriptHost
{
public:
	static constexpr uint64_t ScriptClass = 99;

	std::map<uint64_t, std::string> Names; // entity UUID → name
	std::vector<std::string> Calls;

	bool IsClientScript(UUID scriptClass) const override { return scriptClass == ScriptClass; }
	bool IsServerScript(UUID) const override { return false; }
	std::vector<ScriptFieldInfo> GetFields(UUID) const override { return {}; }
	ManagedObject CreateObject(UUID, uint64_t, const EntityScriptStorage&) override { return {}; }
	void DestroyObject(const ManagedObject&) override {}
	void InvokeMethod(const ManagedObject& object, std::string_view method, const ScriptArgument& argument) override
	{
		const uint64_t self = reinterpret_cast<uint64_t>(object.GetHandle());
		const uint64_t* other = std::get_if<uint64_t>(&argument);
		Calls.push_back(Names[self] + "." + std::string(method) + "(" + (other ? Names[*other] : "?") + ")");
	}
	bool InvokeStaticMethod(std::string_view, std::string_view, float) override { return false; }
};

} // namespace

class BulletContactTest : public BulletSceneTest
{
protected:
	void SetUp() override
	{
		BulletSceneTest::SetUp();
		auto host = std::make_unique<ContactScriptHost>();
		Host = host.get();
		ScriptEngine::GetMutable().SetHost(std::move(host));
	}

	void TearDown() override
	{
		ScriptEngine::GetMutable().SetHost(nullptr);
		BulletSceneTest::TearDown();
	}

	// An entity with a live script object whose handle is its UUID.
	Entity AddScripted(const std::string& name)
	{
		Entity entity = AddBox(name, { 0.0f, 0.0f, 0.0f }, EBodyType::Static);
		ScriptComponent& script = entity.AddComponent<ScriptComponent>();
		script.ScriptID = ContactScriptHost::ScriptClass;
		script.ManagedInstance = ManagedObject(reinterpret_cast<void*>(uint64_t(entity.GetUUID())));
		Host->Names[entity.GetUUID()] = name;
		return entity;
	}

	ContactScriptHost* Host = nullptr;
};

// Each event calls A's script with B's UUID, then B's with A's; an event naming an entity that is
// gone calls nothing and is consumed all the same.
TEST_F(BulletContactTest, ContactEventsReachBothScriptsOnceAndGoneEntitiesAreConsumed)
{
	Entity a = AddScripted("A");
	Entity b = AddScripted("B");
	Entity c = AddScripted("C");
	Entity plain = AddBox("Plain", { 0.0f, 0.0f, 0.0f }, EBodyType::Static);
	Host->Names[plain.GetUUID()] = "Plain";
	MakeWorld();

	World->OnContactEvent(ContactType::CollisionBegin, a.GetUUID(), b.GetUUID());
	World->OnContactEvent(ContactType::TriggerEnd, c.GetUUID(), a.GetUUID());
	World->OnContactEvent(ContactType::TriggerBegin, plain.GetUUID(), b.GetUUID());
	GetScene().DestroyEntity(c);
	Host->Calls.clear(); // C's farewell
	Step();
	EXPECT_THAT(Host->Calls, ::testing::ElementsAre("A.OnCollisionBeginInternal(B)", "B.OnCollisionBeginInternal(A)", "B.OnTriggerBeginInternal(Plain)"));
	EXPECT_EQ(World->GetPendingContactEventCount(), 0u);

	Host->Calls.clear();
	Step();
	EXPECT_THAT(Host->Calls, ::testing::IsEmpty()) << "nothing comes back in the next step";
}

// More events than the store's room in one step are all delivered: the store grows, with one warning.
TEST_F(BulletContactTest, AFullContactStoreGrowsInsteadOfOverwriting)
{
	Entity a = AddScripted("A");
	Entity b = AddScripted("B");
	MakeWorld();
	for (int i = 0; i < 10000; ++i)
		World->OnContactEvent(ContactType::CollisionBegin, a.GetUUID(), b.GetUUID());
	World->OnContactEvent(ContactType::TriggerEnd, a.GetUUID(), b.GetUUID());
	World->OnContactEvent(ContactType::TriggerEnd, b.GetUUID(), a.GetUUID());
	Step();

	ASSERT_EQ(Host->Calls.size(), 2u * 10002u);
	EXPECT_EQ(Host->Calls[0], "A.OnCollisionBeginInternal(B)");
	EXPECT_EQ(Host->Calls[20000], "A.OnTriggerEndInternal(B)") << "the events after the 10000th are kept";
	const std::string log = TestSupport::ReadLogFile("VORNA.log");
	const std::string warning = "More than 10000 contact events in one step";
	EXPECT_NE(log.find(warning), std::string::npos);
	EXPECT_EQ(log.find(warning), log.rfind(warning)) << "one warning per world";
}

// --- Limits and lifetime -------------------------------------------------------------------------

// The world holds 20240 bodies; the next is refused.
TEST_F(BulletSceneTest, TheWorldHoldsAtMost20240Bodies)
{
	// On a grid 2 m apart: no two touch, so the broad phase pairs nothing.
	for (uint32_t i = 0; i <= BulletScene::MaxBodies; ++i)
	{
		Entity entity = GetScene().CreateEntity();
		entity.GetComponent<TransformComponent>().Translation = { 2.0f * float(i % 150), 0.0f, 2.0f * float(i / 150) };
		entity.AddComponent<BoxColliderComponent>();
	}
	MakeWorld();
	EXPECT_EQ(World->GetBodyCount(), size_t(BulletScene::MaxBodies));
	EXPECT_THAT(TestSupport::ReadLogFile("VORNA.log"), ::testing::HasSubstr("[Physics] Failed to create PhysicsBody! This means we don't have enough space to store more RigidBodies!"));
}

// Gravity set on a running world stays with that world; Destroy twice is harmless.
TEST_F(BulletSceneTest, GravityBelongsToTheRunningWorldAndDestroyIsIdempotent)
{
	MakeWorld();
	World->SetGravity({ 0.0f, -1.0f, 0.0f });
	EXPECT_EQ(World->GetGravity(), glm::vec3(0.0f, -1.0f, 0.0f));
	World->Destroy();
	World->Destroy();

	MakeWorld();
	EXPECT_EQ(World->GetGravity(), PhysicsSystem::GetSettings().Gravity);
}

TEST_F(BulletSceneTest, BackEndInitShutdownInitRunsClean)
{
	PhysicsSystem::Shutdown();
	EXPECT_EQ(PhysicsSystem::GetPhysicsAPI(), nullptr);
	PhysicsSystem::Init();
	ASSERT_NE(PhysicsSystem::GetPhysicsAPI(), nullptr);
	Ref<PhysicsScene> world = PhysicsSystem::CreatePhysicsScene(Ref<Scene>(&GetScene()));
	EXPECT_TRUE(dynamic_cast<BulletScene*>(world.Raw()));
	world->Destroy();
}

} // namespace Vorna
