#include "Vorna/Script/ScriptGlue/InternalCallsHelpers.h"

#include "Vorna/Asset/AssetManager.h"
#include "Vorna/Project/Project.h"
#include "Vorna/Renderer/MaterialAsset.h"
#include "Vorna/Renderer/MaterialTable.h"
#include "Vorna/Renderer/MeshSource.h"
#include "Vorna/Renderer/StaticMesh.h"
#include "Vorna/Scene/Components.h"
#include "Vorna/Scene/MeshComponents.h"
#include "Vorna/Scene/MujocoComponents.h"
#include "Vorna/Scene/PhysicsComponents.h"

#include "Physics/Mujoco/MujocoBuildFixture.h"
#include "Scene/SceneTestSupport.h"
#include "Script/ScriptGlue/ScriptCallFixture.h"
#include "Support/FakeAssetManager.h"

#include <glm/gtc/quaternion.hpp>

#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace Vorna::TestSupport {
namespace {

using namespace InternalCallsHelpers;

using InternalCallsHelpersTests = ScriptCallFixture;

TEST_F(InternalCallsHelpersTests, GetEntityFindsOnlyEntitiesOfTheCurrentScene)
{
	Entity crate = AddEntity("Crate");
	const uint64_t crateID = crate.GetUUID();
	// No current scene yet: the look-up answers the null entity instead of stopping the process.
	EXPECT_FALSE(GetEntity(crateID));

	Play();
	EXPECT_EQ(GetEntity(crateID), crate);
	EXPECT_FALSE(GetEntity(0));

	Ref<Scene> other = Ref<Scene>::Create("Other");
	const uint64_t foreignID = other->CreateEntity("Foreign").GetUUID();
	EXPECT_FALSE(GetEntity(foreignID));

	m_Scene->DestroyEntity(crate);
	EXPECT_FALSE(GetEntity(crateID));
	EXPECT_TRUE(ScriptingLogLines().empty()) << "GetEntity reports nothing; the calls decide";
}

TEST_F(InternalCallsHelpersTests, EachCallErrorIsReportedOncePerCallAndEntityUntilPlayRestarts)
{
	ReportCallError("Entity_GetParent", 7, "no entity with this ID in the current scene");
	ReportCallError("Entity_GetParent", 7, "no entity with this ID in the current scene");
	ReportCallError("Entity_GetParent", 8, "no entity with this ID in the current scene");
	ReportCallError("Entity_GetChildren", 7, "no entity with this ID in the current scene");

	std::vector<std::string> lines = ScriptingLogLines();
	ASSERT_EQ(lines.size(), 3u);
	EXPECT_NE(lines[0].find("Entity_GetParent"), std::string::npos);
	EXPECT_NE(lines[0].find("7"), std::string::npos);
	EXPECT_NE(lines[0].find("no entity with this ID"), std::string::npos);

	// A new play run reports the same mistake again, once.
	Play();
	ReportCallError("Entity_GetParent", 7, "again");
	ReportCallError("Entity_GetParent", 7, "again");
	EXPECT_EQ(ScriptingLogLines().size(), 4u);
}

TEST_F(InternalCallsHelpersTests, ResolveReportsNoSceneStaleEntityAndMissingComponent)
{
	Entity crate = AddEntity("Crate");
	crate.AddComponent<RigidBodyComponent>();
	const uint64_t crateID = crate.GetUUID();

	EXPECT_FALSE(ResolveEntity("Scene_CreateEntity", crateID));
	Play();
	EXPECT_EQ(ResolveEntity("Entity_GetParent", crateID), crate);
	EXPECT_FALSE(ResolveEntity("Entity_GetParent", 12345));
	EXPECT_NE(ResolveComponent<RigidBodyComponent>("RigidBodyComponent_GetMass", crateID), nullptr);
	EXPECT_EQ(ResolveComponent<CharacterControllerComponent>("CharacterControllerComponent_IsGrounded", crateID), nullptr);
	EXPECT_EQ(ResolveComponent<RigidBodyComponent>("RigidBodyComponent_GetMass", 12345), nullptr);

	const std::vector<std::string> lines = ScriptingLogLines();
	ASSERT_EQ(lines.size(), 4u);
	EXPECT_NE(lines[0].find("Scene_CreateEntity"), std::string::npos);
	EXPECT_NE(lines[0].find("no scene"), std::string::npos);
	EXPECT_NE(lines[1].find("Entity_GetParent (entity 12345)"), std::string::npos);
	EXPECT_NE(lines[2].find("CharacterControllerComponent_IsGrounded"), std::string::npos);
	EXPECT_NE(lines[2].find("CharacterControllerComponent"), std::string::npos);
	EXPECT_NE(lines[2].find(std::to_string(crateID)), std::string::npos);
	EXPECT_NE(lines[3].find("RigidBodyComponent_GetMass (entity 12345)"), std::string::npos);
}

TEST(LiveObjectSetTests, OnlyAddedObjectsThatAreStillLiveAreContained)
{
	struct Noise
	{
		int Seed = 0;
	};
	LiveObjectSet<Noise> live;
	Noise first;
	Noise second;
	int unrelated = 0;
	live.Add(&first);
	live.Add(&second);
	live.Remove(&second);

	EXPECT_TRUE(live.Contains(&first));
	EXPECT_FALSE(live.Contains(&second));
	EXPECT_FALSE(live.Contains(&unrelated));
	EXPECT_FALSE(live.Contains(nullptr));
}

TEST_F(InternalCallsHelpersTests, PhysicsLookUpsAnswerOnlyWhileTheSceneIsPlaying)
{
	Entity crate = AddEntity("Crate", { 1.0f, 2.0f, 3.0f });
	crate.AddComponent<RigidBodyComponent>();
	const UUID crateID = crate.GetUUID();

	m_Scene->OnSimulationStart();
	ScriptEngine::GetMutable().SetSceneContext(m_Scene);
	auto body = Ref<FakePhysicsBody>::Create(crate);
	m_Physics->AddBody(crateID, body);
	m_Physics->AddController(crateID, Ref<FakeCharacterController>::Create());

	EXPECT_FALSE(GetPhysicsScene());
	EXPECT_FALSE(GetRigidBody(crateID));
	EXPECT_FALSE(GetCharacterController(crateID));
	// Scripts' controller look-up on an entity does not depend on play.
	EXPECT_TRUE(GetPhysicsController(crate));
	TeleportPhysicsBody(crate);
	EXPECT_TRUE(body->Calls.empty());
	EXPECT_TRUE(m_Physics->Calls.empty());
}

// The simulation that owns an entity takes its world pose: a parent at (10, 0, 0) turned 90° about
// Y carries a child at local (1, 0, 0) to world (10, 0, -1).
struct TeleportCase
{
	const char* Name;
	std::optional<EBodyType> BodyType; // a rigid body of this type
	bool Controller;                   // a character controller
	bool ExpectBodySet;                // the body's own SetTranslation and SetRotation
	bool ExpectWorldTeleport;          // the physics world's Teleport
	bool ExpectControllerSet;
};

void PrintTo(const TeleportCase& test, std::ostream* out)
{
	*out << test.Name;
}

class TeleportPrecedenceTests : public ScriptCallFixture, public ::testing::WithParamInterface<TeleportCase>
{
};

TEST_P(TeleportPrecedenceTests, OnlyTheFirstKindOfSimulationMovesToTheWorldPose)
{
	const TeleportCase& test = GetParam();
	Entity parent = AddEntity("Parent", { 10.0f, 0.0f, 0.0f });
	parent.GetComponent<TransformComponent>().SetRotationEuler({ 0.0f, glm::half_pi<float>(), 0.0f });
	Entity crate = AddEntity("Crate", { 1.0f, 0.0f, 0.0f });
	crate.SetParent(parent);
	if (test.BodyType)
		crate.AddComponent<RigidBodyComponent>().BodyType = *test.BodyType;
	if (test.Controller)
		crate.AddComponent<CharacterControllerComponent>();

	Play();
	auto body = Ref<FakePhysicsBody>::Create(crate);
	auto controller = Ref<FakeCharacterController>::Create();
	m_Physics->AddBody(crate.GetUUID(), body);
	m_Physics->AddController(crate.GetUUID(), controller);
	TeleportPhysicsBody(crate);

	const glm::vec3 world(10.0f, 0.0f, -1.0f);
	const glm::quat worldRotation = glm::angleAxis(glm::half_pi<float>(), glm::vec3(0.0f, 1.0f, 0.0f));
	const std::vector<std::string> bodyCalls = test.ExpectBodySet ? std::vector<std::string> { "SetTranslation", "SetRotation" } : std::vector<std::string> {};
	EXPECT_EQ(body->Calls, bodyCalls);
	if (test.ExpectBodySet)
	{
		ExpectNear(body->Translation, world, 1e-4f);
		EXPECT_NEAR(std::abs(glm::dot(body->Rotation, worldRotation)), 1.0f, 1e-5f);
	}
	const std::vector<std::string> worldCalls = test.ExpectWorldTeleport ? std::vector<std::string> { "Teleport Crate" } : std::vector<std::string> {};
	EXPECT_EQ(m_Physics->Calls, worldCalls);
	if (test.ExpectWorldTeleport)
		ExpectNear(m_Physics->LastTeleport, world, 1e-4f);
	if (test.ExpectControllerSet)
		ExpectNear(controller->Translation, world, 1e-4f);
	else
		ExpectNear(controller->Translation, glm::vec3(0.0f));
}

INSTANTIATE_TEST_SUITE_P(InternalCallsHelpers, TeleportPrecedenceTests,
	::testing::Values(TeleportCase { "Static", EBodyType::Static, false, true, false, false },
		TeleportCase { "Dynamic", EBodyType::Dynamic, false, false, true, false },
		TeleportCase { "Kinematic", EBodyType::Kinematic, false, false, true, false },
		TeleportCase { "RigidBodyWinsOverController", EBodyType::Static, true, true, false, false },
		TeleportCase { "Controller", std::nullopt, true, false, false, true },
		TeleportCase { "Nothing", std::nullopt, false, false, false, false }),
	[](const ::testing::TestParamInfo<TeleportCase>& param) { return std::string(param.param.Name); });

TEST_F(InternalCallsHelpersTests, TeleportOfAnEntityWithoutSceneDoesNothing)
{
	Entity orphan(ECS::EntityHandle {}, nullptr);
	TeleportPhysicsBody(orphan);
	Play();
	TeleportPhysicsBody(orphan);
	EXPECT_TRUE(m_Physics->Calls.empty());
}

using TeleportMujocoTests = MujocoBuildFixture;

TEST_F(TeleportMujocoTests, AMujocoBodyFollowsItsEntityUnlessARigidBodyClaimsIt)
{
	Entity root = AddRoot(GetScene(), AddMujocoAsset("arm"));
	Ref<MujocoSceneInstance> instance = Build(root);
	ASSERT_TRUE(instance->IsCompiled());
	const int baseID = instance->GetBodyId("base");
	Entity base = GetScene().TryGetEntityWithUUID(instance->GetBodyEntities()[size_t(baseID)]);
	ASSERT_TRUE(base);
	ASSERT_EQ(base.GetComponent<MujocoBodyComponent>().ID, baseID);
	const glm::vec3 before = instance->GetBodyPositionMj(uint32_t(baseID));

	// A rigid body comes first; with no physics world to take the pose, nothing moves.
	base.AddComponent<RigidBodyComponent>();
	base.GetComponent<TransformComponent>().Translation += glm::vec3(1.0f, 0.0f, 0.0f);
	TeleportPhysicsBody(base);
	EXPECT_EQ(instance->GetBodyPositionMj(uint32_t(baseID)), before);

	// Engine +X is MuJoCo +X.
	base.RemoveComponent<RigidBodyComponent>();
	TeleportPhysicsBody(base);
	ExpectNear(instance->GetBodyPositionMj(uint32_t(baseID)), before + glm::vec3(1.0f, 0.0f, 0.0f), 1e-4f);
}

// A project whose assets are a static mesh with materials A and B, a lone material C and a texture.
class MaterialLookUpTests : public ScriptCallFixture
{
protected:
	void SetUp() override
	{
		ScriptCallFixture::SetUp();
		m_Assets = Ref<FakeAssetManager>::Create();
		Project::SetActiveState(Ref<Project>::Create(), m_Assets);
		for (UUID handle : { A, B, C })
			Add(Ref<MaterialAsset>::Create(), handle);
		auto source = Ref<MeshSource>::Create();
		source->GetMaterials() = { A, B };
		Add(source, SourceHandle);
		Add(Ref<StaticMesh>::Create(SourceHandle, false), MeshHandle);
		Add(Ref<MeshSource>::Create(), TextureLikeHandle);
	}

	void TearDown() override
	{
		Project::SetActiveState(nullptr, nullptr);
		ScriptCallFixture::TearDown();
	}

	void Add(Ref<Asset> asset, UUID handle)
	{
		asset->Handle = handle;
		m_Assets->Known[handle] = asset;
	}

	const UUID A = 101, B = 102, C = 103, SourceHandle = 200, MeshHandle = 201, TextureLikeHandle = 202, Unknown = 999;
	Ref<FakeAssetManager> m_Assets;
};

TEST_F(MaterialLookUpTests, AMaterialIsFoundOnlyThroughTheMeshItBelongsTo)
{
	Entity withMesh = AddEntity("WithMesh");
	withMesh.AddComponent<StaticMeshComponent>().MaterialTable->SetMaterial(3, C);
	const uint64_t bare = AddEntity("Bare").GetUUID();
	Play();

	struct Case
	{
		const char* Name;
		uint64_t Entity;
		UUID Mesh;
		UUID Material;
		UUID Expected; // 0: null
	};
	const Case cases[] = {
		{ "unknown mesh: the material by its own handle", withMesh.GetUUID(), Unknown, C, C },
		{ "unknown mesh and material", 0, Unknown, Unknown, 0 },
		{ "mesh asset's table", 0, MeshHandle, B, B },
		{ "material not in the mesh's table", 0, MeshHandle, C, 0 },
		{ "mesh handle of another asset type", 0, TextureLikeHandle, A, 0 },
		{ "entity's component table", withMesh.GetUUID(), MeshHandle, C, C },
		{ "entity's table lacks the mesh's material", withMesh.GetUUID(), MeshHandle, A, 0 },
		{ "entity without a mesh component", bare, MeshHandle, A, 0 },
		{ "stale entity", 4242, MeshHandle, A, 0 },
	};
	for (const Case& test : cases)
	{
		const Ref<MaterialAsset> material = GetMaterialAsset("Material_GetRoughness", test.Entity, test.Mesh, test.Material);
		EXPECT_EQ(material ? material->Handle : UUID(0), test.Expected) << test.Name;
	}
	const std::vector<std::string> lines = ScriptingLogLines();
	ASSERT_EQ(lines.size(), 1u);
	EXPECT_NE(lines[0].find("Material_GetRoughness (entity 4242)"), std::string::npos);
}

} // namespace
} // namespace Vorna::TestSupport
