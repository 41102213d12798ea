#include "AgentBridge/SceneTools/EntityQueryTools.h"

#include "Vorna/Scene/AnimationComponents.h"
#include "Vorna/Scene/CameraComponent.h"
#include "Vorna/Scene/Components.h"
#include "Vorna/Scene/EntityTemplates.h"
#include "Vorna/Scene/LightComponents.h"
#include "Vorna/Scene/MeshComponents.h"
#include "Vorna/Scene/MujocoComponents.h"
#include "Vorna/Scene/PhysicsComponents.h"
#include "Vorna/Scene/Renderer2DComponents.h"
#include "Vorna/Scene/ScriptComponent.h"

#include "Asset/AssetManager/EditorAssetTestProject.h"
#include "Scene/SceneTestSupport.h"
#include "Support/CommaLocale.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace Vorna {

using ::testing::HasSubstr;

class EntityQueryToolsTest : public TestSupport::SceneFixture
{
};

TEST_F(EntityQueryToolsTest, APlainEntityShowsTagTransformAndRelationshipInOrder)
{
	Entity shelf = GetScene().CreateEntity("Shelf");
	Entity crate = GetScene().CreateChildEntity(shelf, "Crate");
	GetScene().CreateChildEntity(crate, "Lid");
	TransformComponent& transform = crate.GetComponent<TransformComponent>();
	transform.Translation = { 0.5f, 100.0f, 1e6f };
	transform.SetRotationEuler({ 0.0f, 1.5707964f, 0.0f });
	transform.Scale = { 1.0f / 3.0f, 2.0f, 1.0f };

	const std::string expected = "Entity: Crate (UUID: " + std::to_string(uint64_t(crate.GetUUID())) + ")\n"
		"Components:\n\n"
		"- TagComponent:\n  Tag: Crate\n\n"
		"- TransformComponent:\n  Translation: (0.5, 100, 1e+06)\n  Rotation: (0, 90, 0) degrees\n  Scale: (0.333333, 2, 1)\n\n"
		"- RelationshipComponent:\n  Parent UUID: " + std::to_string(uint64_t(shelf.GetUUID())) + "\n  Children Count: 1\n\n";
	EXPECT_EQ(EntityQueryTools::GetEntityProperties(m_Scene, "Crate"), expected);
}

TEST_F(EntityQueryToolsTest, AnUntaggedEntityIsUnnamedWithoutATagSection)
{
	Entity entity = GetScene().CreateEntity();
	const std::string id = std::to_string(uint64_t(entity.GetUUID()));

	const std::string report = EntityQueryTools::GetEntityProperties(m_Scene, id);

	EXPECT_THAT(report, testing::StartsWith("Entity: Unnamed (UUID: " + id + ")\nComponents:\n\n- TransformComponent:\n"));
	EXPECT_THAT(report, testing::Not(testing::HasSubstr("TagComponent")));
}

TEST_F(EntityQueryToolsTest, FailuresAreTheSceneAndResolverTexts)
{
	EXPECT_EQ(EntityQueryTools::GetEntityProperties(nullptr, "Crate"), "ERROR: No active scene");
	EXPECT_THAT(EntityQueryTools::GetEntityProperties(m_Scene, "0"), testing::StartsWith("ERROR: Entity not found with UUID: 0."));
}


// Every section this report writes itself, once, with values that tell the members apart. The
// sections read from the running systems show their heading only.
TEST_F(EntityQueryToolsTest, EveryComponentSectionInTheReportsOrder)
{
	Entity e = GetScene().CreateEntityWithID(UUID(42), EntityDomain::Client, "Everything", true);
	TransformComponent& transform = e.GetComponent<TransformComponent>();
	transform.Translation = { 1.5f, -2.0f, 0.25f };
	transform.Scale = { 2.0f, 2.0f, 2.0f };
	e.AddComponent<MeshComponent>().Mesh = 11;
	e.AddComponent<StaticMeshComponent>();
	SubmeshComponent& submesh = e.AddComponent<SubmeshComponent>();
	submesh.SubmeshIndex = 3;
	submesh.MaterialTable = Ref<MaterialTable>::Create(0u);
	e.AddComponent<CameraComponent>().Camera.SetPerspectiveVerticalFOV(60.0f);
	e.AddComponent<DirectionalLightComponent>(DirectionalLightComponent{ .Radiance = { 0.5f, 0.25f, 1.0f }, .Intensity = 2.0f, .SoftShadows = false, .LightSize = 0.75f, .ShadowAmount = 0.125f });
	e.AddComponent<PointLightComponent>(PointLightComponent{ .Intensity = 3.0f, .MinRadius = 2.0f, .Radius = 12.0f, .CastShadows = true, .Falloff = 4.0f });
	e.AddComponent<SpotLightComponent>(SpotLightComponent{ .Intensity = 5.0f, .Range = 20.0f, .Angle = 30.0f, .AngleAttenuation = 6.0f, .CastsShadows = true, .Falloff = 7.0f });
	e.AddComponent<SkyLightComponent>(SkyLightComponent{ .EnvironmentMap = 12, .Intensity = 0.5f, .Lod = 2.0f, .DynamicSky = false });
	e.AddComponent<RigidBodyComponent>(RigidBodyComponent{ .BodyType = EBodyType::Dynamic, .Mass = 8.0f, .DisableGravity = true });
	e.AddComponent<BoxColliderComponent>().Offset = { 0.0f, 1.0f, 0.0f };
	e.AddComponent<SphereColliderComponent>().Radius = 0.75f;
	e.AddComponent<CapsuleColliderComponent>(CapsuleColliderComponent{ .Radius = 0.25f, .HalfHeight = 1.5f });
	e.AddComponent<MeshColliderComponent>(MeshColliderComponent{ .ColliderHandle = 13, .SubmeshIndex = 2, .UseSharedShape = true });
	e.AddComponent<CharacterControllerComponent>(CharacterControllerComponent{ .SlopeLimitDeg = 45.0f, .StepOffset = 0.3f, .ControlMovementInAir = true });
	e.AddComponent<RigidBody2DComponent>(RigidBody2DComponent{ .BodyType = RigidBody2DComponent::Type::Kinematic, .FixedRotation = true, .Mass = 3.0f, .GravityScale = 0.5f });
	e.AddComponent<BoxCollider2DComponent>(BoxCollider2DComponent{ .Offset = { 1.0f, 2.0f }, .Density = 4.0f, .Friction = 0.2f });
	e.AddComponent<CircleCollider2DComponent>(CircleCollider2DComponent{ .Radius = 1.25f, .Density = 6.0f, .Friction = 0.3f });
	e.AddComponent<ScriptComponent>();
	e.AddComponent<SpriteRendererComponent>().Color = { 1.0f, 0.0f, 0.0f, 0.5f };
	e.AddComponent<TextComponent>(TextComponent{ .TextString = "Hello", .LineSpacing = 0.5f, .Kerning = 0.1f, .ScreenSpace = true });
	PrefabComponent& prefab = e.AddComponent<PrefabComponent>();
	prefab.Prefab = 14;
	prefab.Flags = PrefabFlag_Root | PrefabFlag_IgnoringUpdates;
	e.AddComponent<MujocoBoxColliderComponent>(MujocoBoxColliderComponent{ .Density = 600.0f, .Contype = 2, .Conaffinity = 4 });
	e.AddComponent<MujocoSphereColliderComponent>().Radius = 0.2f;
	e.AddComponent<MujocoCapsuleColliderComponent>(MujocoCapsuleColliderComponent{ .Radius = 0.1f, .HalfHeight = 0.3f });
	e.AddComponent<MujocoCylinderColliderComponent>(MujocoCylinderColliderComponent{ .Radius = 0.4f, .HalfHeight = 0.6f });
	e.AddComponent<MujocoMeshColliderComponent>(MujocoMeshColliderComponent{ .StaticMesh = 15, .Friction = { 0.8f, 0.1f, 0.01f } });
	e.AddComponent<MujocoJointComponent>(MujocoJointComponent{ .Type = MujocoJointComponent::JointType::Slide, .Position = { 0.0f, 0.5f, 0.0f },
		.Axis = { 1.0f, 0.0f, 0.0f }, .Limited = true, .LimitMin = -1.0f, .LimitMax = 1.0f, .Stiffness = 10.0f });
	e.AddComponent<RobotControllerComponent>();
	e.AddComponent<MujocoSceneComponent>();
	e.AddComponent<MujocoBodyComponent>();
	e.AddComponent<MujocoGeomComponent>();

	const std::string expected = "Entity: Everything (UUID: 42)\n"
		"Components:\n\n"
		"- TagComponent:\n  Tag: Everything\n\n"
		"- TransformComponent:\n  Translation: (1.5, -2, 0.25)\n  Rotation: (0, 0, 0) degrees\n  Scale: (2, 2, 2)\n\n"
		"- MeshComponent:\n  Mesh Handle: 11\n\n"
		"- StaticMeshComponent:\n  StaticMesh Handle: 0\n  Materials (1):\n    [0]: <Empty slot>\n\n"
		"- SubmeshComponent:\n  Mesh Handle: 0\n  Submesh Index: 3\n\n"
		"- CameraComponent:\n  Primary: true\n  ProjectionType: Perspective\n  FOV: 60\n  NearClip: 0.1\n  FarClip: 1000\n\n"
		"- DirectionalLightComponent:\n  Radiance: (0.5, 0.25, 1)\n  Intensity: 2\n  CastShadows: true\n  SoftShadows: false\n"
		"  LightSize: 0.75\n  ShadowAmount: 0.125\n\n"
		"- PointLightComponent:\n  Radiance: (1, 1, 1)\n  Intensity: 3\n  Radius: 12\n  MinRadius: 2\n  LightSize: 0.05\n  Falloff: 4\n"
		"  CastsShadows: true\n  SoftShadows: false\n\n"
		"- SpotLightComponent:\n  Radiance: (1, 1, 1)\n  Intensity: 5\n  Range: 20\n  Angle: 30\n  AngleAttenuation: 6\n  Falloff: 7\n"
		"  CastsShadows: true\n\n"
		"- SkyLightComponent:\n  SceneEnvironment Handle: 12\n  Intensity: 0.5\n  Lod: 2\n  DynamicSky: false\n\n"
		"- RigidBodyComponent:\n  Body Type: 1\n  Mass: 8\n  Linear Drag: 0.01\n  Angular Drag: 0.05\n  Disable Gravity: true\n"
		"  Is Trigger: false\n\n"
		"- BoxColliderComponent:\n  HalfSize: (0.5, 0.5, 0.5)\n  Offset: (0, 1, 0)\n\n"
		"- SphereColliderComponent:\n  Radius: 0.75\n  Offset: (0, 0, 0)\n\n"
		"- CapsuleColliderComponent:\n  Radius: 0.25\n  HalfHeight: 1.5\n  Offset: (0, 0, 0)\n\n"
		"- MeshColliderComponent:\n  ColliderAsset Handle: 13\n  SubmeshIndex: 2\n  UseSharedShape: true\n\n"
		"- CharacterControllerComponent:\n  SlopeLimitDeg: 45\n  StepOffset: 0.3\n  DisableGravity: false\n  ControlMovementInAir: true\n\n"
		"- RigidBody2DComponent:\n  BodyType: 2\n  Mass: 3\n  FixedRotation: true\n  GravityScale: 0.5\n\n"
		"- BoxCollider2DComponent:\n  Offset: (1, 2)\n  Size: (0.5, 0.5)\n  Density: 4\n  Friction: 0.2\n\n"
		"- CircleCollider2DComponent:\n  Offset: (0, 0)\n  Radius: 1.25\n  Density: 6\n  Friction: 0.3\n\n"
		"- ScriptComponent:\n  Script ID: 0\n  Is Runtime Initialized: false\n\n"
		"- SpriteRendererComponent:\n  Color: (1, 0, 0, 0.5)\n\n"
		"- TextComponent:\n  TextString: \"Hello\"\n  Color: (1, 1, 1, 1)\n  MaxWidth: 10\n  LineSpacing: 0.5\n  Kerning: 0.1\n"
		"  ScreenSpace: true\n  DropShadow: false\n\n"
		"- RelationshipComponent:\n  Parent UUID: 0\n  Children Count: 0\n\n"
		"- PrefabComponent:\n  PrefabID: 14\n  IsRoot: true\n  IsOverridden: false\n\n"
		"- MujocoBoxColliderComponent:\n  Density: 600\n  Friction: (1, 0.1, 0.01)\n  Contype: 2\n  Conaffinity: 4\n"
		"  (Size comes from entity TransformComponent Scale)\n\n"
		"- MujocoSphereColliderComponent:\n  Density: 500\n  Radius: 0.2\n  Friction: (1, 0.1, 0.01)\n  Contype: 1\n  Conaffinity: 1\n\n"
		"- MujocoCapsuleColliderComponent:\n  Density: 500\n  Radius: 0.1\n  HalfHeight: 0.3\n  Friction: (1, 0.1, 0.01)\n  Contype: 1\n"
		"  Conaffinity: 1\n\n"
		"- MujocoCylinderColliderComponent:\n  Density: 500\n  Radius: 0.4\n  HalfHeight: 0.6\n  Friction: (1, 0.1, 0.01)\n  Contype: 1\n"
		"  Conaffinity: 1\n\n"
		"- MujocoMeshColliderComponent:\n  StaticMesh Handle: 15\n  Density: 500\n  Friction: (0.8, 0.1, 0.01)\n  Contype: 1\n"
		"  Conaffinity: 1\n\n"
		"- MujocoJointComponent:\n  Type: slide\n  Position: (0, 0.5, 0)\n  Axis: (1, 0, 0)\n  Limited: true\n  LimitMin: -1\n"
		"  LimitMax: 1\n  Stiffness: 10\n  Damping: 1\n  Armature: 0.1\n\n"
		"- RobotControllerComponent:\n"
		"  Motion Graph Handle: 0\n"
		"  Motion Graph Name: <none>\n"
		"  Exposed Inputs: (motion graph not loaded)\n"
		"  Policy Slots (0):\n\n"
		"- MujocoSceneComponent:\n"
		"  MujocoScene Handle: 0\n"
		"  (model not instantiated; actuators/joints/bodies unavailable in edit mode)\n\n"
		"- MujocoBodyComponent:\n"
		"  ID: 0\n"
		"  Body Name: <unresolved (no ancestor MujocoSceneComponent)>\n\n"
		"- MujocoGeomComponent:\n"
		"  ID: 0\n"
		"  Type: 0\n"
		"  Geom Name: <unresolved (no ancestor MujocoSceneComponent)>\n\n";
	EXPECT_EQ(EntityQueryTools::GetEntityProperties(m_Scene, "42"), expected);
}

TEST_F(EntityQueryToolsTest, ValueCases)
{
	struct Row
	{
		const char* Case;
		std::function<void(Entity&)> Give;
		std::string Expected; // a part of the report
	};
	const std::vector<Row> rows = {
		{ "an orthographic camera shows its own size and clips",
			[](Entity& e) {
				CameraComponent& camera = e.AddComponent<CameraComponent>();
				camera.ProjectionType = SceneCamera::ProjectionType::Orthographic;
				camera.Camera.SetOrthographic(7.0f, -1.0f, 50.0f);
			},
			"  ProjectionType: Orthographic\n  OrthographicSize: 7\n  NearClip: -1\n  FarClip: 50\n\n" },
		{ "a joint type outside MuJoCo's four", [](Entity& e) { e.AddComponent<MujocoJointComponent>().Type = MujocoJointComponent::JointType(7); },
			"- MujocoJointComponent:\n  Type: unknown\n" },
		{ "numbers in the shortest form with six significant digits",
			[](Entity& e) { e.GetComponent<TransformComponent>().Translation = { 1e6f, 1.0f / 3.0f, 1234567.0f }; },
			"  Translation: (1e+06, 0.333333, 1.23457e+06)\n" },
		{ "quotes stay, line breaks are escaped", [](Entity& e) { e.AddComponent<TextComponent>().TextString = "Say \"hi\"\nbye\r"; },
			"  TextString: \"Say \"hi\"\\nbye\\r\"\n" },
		{ "a handle without a project has no name", [](Entity& e) { e.AddComponent<StaticMeshComponent>().StaticMesh = 5; },
			"  StaticMesh Handle: 5\n  StaticMesh Name: <Unknown>\n" },
	};
	for (const Row& row : rows)
	{
		Entity entity = GetScene().CreateEntity("Case");
		row.Give(entity);
		EXPECT_THAT(EntityQueryTools::GetEntityProperties(m_Scene, std::to_string(uint64_t(entity.GetUUID()))), HasSubstr(row.Expected)) << row.Case;
	}
}

TEST_F(EntityQueryToolsTest, ALineFeedInATagCannotForgeReportLines)
{
	GetScene().CreateEntityWithID(UUID(7), EntityDomain::Client, "Evil\n- Forged:\x7f", true);
	EXPECT_THAT(EntityQueryTools::GetEntityProperties(m_Scene, "7"),
		testing::StartsWith("Entity: Evil\\n- Forged:\\x7f (UUID: 7)\nComponents:\n\n- TagComponent:\n  Tag: Evil\\n- Forged:\\x7f\n\n"));
}

TEST_F(EntityQueryToolsTest, NumbersIgnoreTheProcessLocale)
{
	Entity entity = GetScene().CreateEntityWithID(UUID(1234567), EntityDomain::Client, "Grouped", true);
	entity.GetComponent<TransformComponent>().Translation = { 0.5f, 1234.5f, 0.0f };
	TestSupport::ScopedCommaLocale commas;
	const std::string report = EntityQueryTools::GetEntityProperties(m_Scene, "1234567");
	EXPECT_THAT(report, testing::StartsWith("Entity: Grouped (UUID: 1234567)\n"));
	EXPECT_THAT(report, HasSubstr("  Translation: (0.5, 1234.5, 0)\n"));
}

// Asset names come from the open project's registry: a crate mesh and its wood material are
// registered, the ghost's mesh is not.
class EntityReportAssetNameTest : public TestSupport::EditorAssetProjectTest
{
protected:
	void SetUp() override
	{
		EditorAssetProjectTest::SetUp();
		WriteRegistry("Assets:\n"
					  "  - Handle: 501\n    FilePath: Meshes/Crate.vsmesh\n    Type: StaticMesh\n"
					  "  - Handle: 601\n    FilePath: Materials/Wood.vmaterial\n    Type: Material\n");
		OpenProject();
		m_Scene = Ref<Scene>::Create("Report");
	}

	void TearDown() override
	{
		m_Scene = nullptr;
		EditorAssetProjectTest::TearDown();
	}

	Entity AddMeshEntity(uint64_t id, const std::string& name, UUID mesh, Ref<MaterialTable> table)
	{
		Entity entity = m_Scene->CreateEntityWithID(UUID(id), EntityDomain::Client, name, true);
		StaticMeshComponent& component = entity.AddComponent<StaticMeshComponent>();
		component.StaticMesh = mesh;
		component.MaterialTable = std::move(table);
		return entity;
	}

	Ref<Scene> m_Scene;
};

TEST_F(EntityReportAssetNameTest, GoldenReportsOfTheFixtureEntities)
{
	auto crateTable = Ref<MaterialTable>::Create(2u);
	crateTable->SetMaterial(0, 601);
	AddMeshEntity(6, "Crate", 501, crateTable);
	AddMeshEntity(7, "Ghost", 999, Ref<MaterialTable>::Create(0u));
	Entity lamp = m_Scene->CreateEntityWithID(UUID(5), EntityDomain::Client, "Lamp", true);
	lamp.AddComponent<PointLightComponent>();
	lamp.GetComponent<TransformComponent>().SetRotationEuler({ 0.0f, 1.5707964f, 0.0f });

	const std::string plainTail = "- RelationshipComponent:\n  Parent UUID: 0\n  Children Count: 0\n\n";
	const std::string transform = "- TransformComponent:\n  Translation: (0, 0, 0)\n  Rotation: (0, 0, 0) degrees\n  Scale: (1, 1, 1)\n\n";
	EXPECT_EQ(EntityQueryTools::GetEntityProperties(m_Scene, "Crate"),
		"Entity: Crate (UUID: 6)\nComponents:\n\n- TagComponent:\n  Tag: Crate\n\n" + transform
			+ "- StaticMeshComponent:\n  StaticMesh Handle: 501\n  StaticMesh Name: Crate\n  Materials (2):\n    [0]: Wood (Handle: 601)\n"
			  "    [1]: <Empty slot>\n\n"
			+ plainTail);
	EXPECT_EQ(EntityQueryTools::GetEntityProperties(m_Scene, "Ghost"),
		"Entity: Ghost (UUID: 7)\nComponents:\n\n- TagComponent:\n  Tag: Ghost\n\n" + transform
			+ "- StaticMeshComponent:\n  StaticMesh Handle: 999\n  StaticMesh Name: \n\n" + plainTail);
	EXPECT_EQ(EntityQueryTools::GetEntityProperties(m_Scene, "5"),
		"Entity: Lamp (UUID: 5)\nComponents:\n\n- TagComponent:\n  Tag: Lamp\n\n"
		"- TransformComponent:\n  Translation: (0, 0, 0)\n  Rotation: (0, 90, 0) degrees\n  Scale: (1, 1, 1)\n\n"
		"- PointLightComponent:\n  Radiance: (1, 1, 1)\n  Intensity: 1\n  Radius: 10\n  MinRadius: 1\n  LightSize: 0.05\n  Falloff: 1\n"
		"  CastsShadows: false\n  SoftShadows: false\n\n"
			+ plainTail);
}

// Every slot below the count has a line, filled or not; a mesh without a handle has no name line
// but keeps its material list.
TEST_F(EntityReportAssetNameTest, MaterialSlotsInAscendingOrder)
{
	auto table = Ref<MaterialTable>::Create(3u);
	table->SetMaterial(2, 999);
	table->SetMaterial(0, 601);
	AddMeshEntity(8, "Shelf", 0, table);

	EXPECT_THAT(EntityQueryTools::GetEntityProperties(m_Scene, "Shelf"),
		HasSubstr("- StaticMeshComponent:\n  StaticMesh Handle: 0\n  Materials (3):\n    [0]: Wood (Handle: 601)\n    [1]: <Empty slot>\n"
				  "    [2]:  (Handle: 999)\n\n"));
}

} // namespace Vorna
