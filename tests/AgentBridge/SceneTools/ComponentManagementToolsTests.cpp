#include "AgentBridge/SceneTools/ComponentManagementTools.h"

#include "AgentBridge/Tools/ComponentNameRegistry.h"
#include "Vorna/Editor/EditorStack.h"
#include "Vorna/Scene/CameraComponent.h"
#include "Vorna/Scene/Components.h"
#include "Vorna/Scene/EntityTemplates.h"
#include "Vorna/Scene/LightComponents.h"
#include "Vorna/Scene/MeshComponents.h"
#include "Vorna/Scene/MujocoComponents.h"
#include "Vorna/Scene/PhysicsComponents.h"
#include "Vorna/Scene/Scene.h"
#include "Vorna/Scene/ScriptComponent.h"
#include "Vorna/Scene/Serialization/SceneSerializer.h"
#include "Vorna/Script/ScriptEngine.h"

#include "Asset/AssetManager/EditorAssetTestProject.h"
#include "Scene/SceneTestSupport.h"
#include "Scene/Serialization/SceneFixture.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace Vorna {

using testing::HasSubstr;
using testing::StartsWith;

namespace {

constexpr uint64_t CrateMesh = 123;  // Meshes/Crate.vsmesh, a StaticMesh
constexpr uint64_t RobotMesh = 456;  // Meshes/Robot.vmesh, a Mesh
constexpr uint64_t WoodTexture = 789; // Textures/Wood.png, a Texture

// The 21 types the tools accept, by short name.
const std::vector<std::string> ShortNames = { "StaticMesh", "Submesh", "RigidBody", "BoxCollider", "SphereCollider", "CapsuleCollider",
	"DirectionalLight", "PointLight", "SpotLight", "SkyLight", "Camera", "Script", "Text", "CharacterController", "Animation",
	"MujocoBoxCollider", "MujocoSphereCollider", "MujocoCapsuleCollider", "MujocoCylinderCollider", "MujocoMeshCollider", "MujocoJoint" };

} // namespace

// A project whose registry holds a static mesh, a mesh and a texture under fixed handles, opened by
// the editor's asset manager, and an empty scene.
class ComponentManagementToolsTest : public TestSupport::EditorAssetProjectTest
{
protected:
	void SetUp() override
	{
		EditorAssetProjectTest::SetUp();
		WriteAsset("Meshes/Crate.vsmesh", "static mesh");
		WriteAsset("Meshes/Robot.vmesh", "mesh");
		WriteAsset("Textures/Wood.png", "texture");
		WriteRegistry("Assets:\n"
					  "  - Handle: 123\n    FilePath: Meshes/Crate.vsmesh\n    Type: StaticMesh\n"
					  "  - Handle: 456\n    FilePath: Meshes/Robot.vmesh\n    Type: Mesh\n"
					  "  - Handle: 789\n    FilePath: Textures/Wood.png\n    Type: Texture\n");
		OpenProject();
		m_Scene = Ref<Scene>::Create("Test");
	}

	void TearDown() override
	{
		m_Scene = nullptr;
		EditorAssetProjectTest::TearDown();
	}

	std::string Add(const std::string& entity, const std::string& type, const std::string& argument = "")
	{
		return ComponentManagementTools::AddComponent(m_Scene, entity, type, argument);
	}
	std::string Remove(const std::string& entity, const std::string& type) { return ComponentManagementTools::RemoveComponent(m_Scene, entity, type); }
	std::string Body(const std::string& entity, const std::string& shape, bool isStatic = false)
	{
		return ComponentManagementTools::MakeMujocoDynamicBody(m_Scene, entity, shape, isStatic);
	}

	static uint64_t Records() { return EditorStack::Get().GetCursor(); } // steps done
	static void Undo(uint64_t times = 1)
	{
		for (uint64_t i = 0; i < times; ++i)
			EditorStack::Get().Pop();
	}
	static void Redo(uint64_t times = 1)
	{
		for (uint64_t i = 0; i < times; ++i)
			EditorStack::Get().Advance();
	}
	std::string SceneText() { return SceneSerializer(m_Scene).SerializeToString(false); }

	Ref<Scene> m_Scene;
};

TEST_F(ComponentManagementToolsTest, EveryToolRefusesANullSceneAndUnresolvedEntities)
{
	EXPECT_EQ(ComponentManagementTools::AddComponent(nullptr, "A", "Camera", ""), "ERROR: No active scene");
	EXPECT_EQ(ComponentManagementTools::RemoveComponent(nullptr, "A", "Camera"), "ERROR: No active scene");
	EXPECT_EQ(ComponentManagementTools::MakeMujocoDynamicBody(nullptr, "A", "box", false), "ERROR: No active scene");

	// The entity is resolved before the type is looked at.
	EXPECT_THAT(Add("Ghost", "Nonsense"), StartsWith("ERROR: Entity 'Ghost' not found.\n"));
	EXPECT_THAT(Remove("", "Nonsense"), StartsWith("ERROR: Required entity-ID argument was empty."));
	EXPECT_THAT(Body("0", "box"), StartsWith("ERROR: Entity not found with UUID: 0."));
}

// Each accepted spelling adds and removes its type, records one step each way and names the full
// type; anything else is unknown to both tools and records nothing.
TEST_F(ComponentManagementToolsTest, NamesAreTheShortAndFullSpellingsExactly)
{
	for (const std::string& shortName : ShortNames)
	{
		const std::string fullName = shortName + "Component";
		for (const std::string& spelling : { shortName, fullName })
		{
			SCOPED_TRACE(spelling);
			Entity subject = m_Scene->CreateEntity("Subject " + spelling);
			const std::string tag = subject.Name();
			const uint64_t before = Records();

			const std::string added = Add(tag, spelling);
			if (shortName == "Script")
			{
				// Without a class name there is nothing to attach.
				EXPECT_THAT(added, StartsWith("ERROR: Script name is required."));
				EXPECT_EQ(Records(), before);
				subject.AddComponent<ScriptComponent>();
				EXPECT_EQ(Add(tag, spelling), "ALREADY_PRESENT: Entity already has ScriptComponent. Use set_property to change the script class.");
			}
			else
			{
				EXPECT_THAT(added, StartsWith("SUCCESS: Added " + fullName));
				EXPECT_THAT(added, HasSubstr("to entity '" + tag + "'"));
				// The mesh collider brings its decomposition settings as a step of their own.
				EXPECT_EQ(Records(), before + (shortName == "MujocoMeshCollider" ? 2 : 1));
				// A light's second addition meets the one-light rule before any presence check.
				if (shortName.ends_with("Light"))
					EXPECT_THAT(Add(tag, spelling), StartsWith("ERROR: Cannot add " + spelling + " to entity '" + tag + "' because it already has a " + shortName + "."));
				else
					EXPECT_EQ(Add(tag, spelling), "ALREADY_PRESENT: Entity already has " + fullName);
			}
			ASSERT_TRUE(ComponentNameRegistry::HasByName(subject, shortName));

			const uint64_t beforeRemoval = Records();
			EXPECT_EQ(Remove(tag, spelling), "SUCCESS: Removed " + fullName + " from entity '" + tag + "'");
			EXPECT_FALSE(ComponentNameRegistry::HasByName(subject, shortName));
			EXPECT_EQ(Records(), beforeRemoval + 1);
			EXPECT_EQ(Remove(tag, spelling), "ERROR: Entity does not have " + fullName);
			EXPECT_EQ(Records(), beforeRemoval + 1);
		}
	}

	m_Scene->CreateEntity("Plain");
	const uint64_t before = Records();
	for (const std::string& unknown : { "camera", "Rigid Body", "", "Transform", "TransformComponent", "Component", "MeshComponent" })
	{
		const std::string expected = "ERROR: Unknown component type '" + unknown
			+ "'. Supported types: StaticMesh, Submesh, RigidBody, BoxCollider, SphereCollider, CapsuleCollider, DirectionalLight, "
			  "PointLight, SpotLight, SkyLight, Camera, Script, Text, CharacterController, Animation, MujocoBoxCollider, "
			  "MujocoSphereCollider, MujocoCapsuleCollider, MujocoCylinderCollider, MujocoMeshCollider, MujocoJoint";
		EXPECT_EQ(Add("Plain", unknown), expected);
		EXPECT_EQ(Remove("Plain", unknown), expected);
	}
	EXPECT_EQ(Records(), before);
}

TEST_F(ComponentManagementToolsTest, CamerasAndLightsNeverShareAnEntity)
{
	struct Case
	{
		std::function<void(Entity&)> Prepare;
		std::string Request;
		std::string Expected;
	};
	const std::vector<Case> cases = {
		{ [](Entity& e) { e.AddComponent<PointLightComponent>(); }, "PointLight",
			"ERROR: Cannot add PointLight to entity 'Subject' because it already has a PointLight. Each light should be its own entity. Use "
			"create_entity to make a new entity for the additional light." },
		{ [](Entity& e) { e.AddComponent<CameraComponent>(); }, "SkyLightComponent",
			"ERROR: Cannot add SkyLightComponent to entity 'Subject' because it already has a Camera. Lights and cameras must be on separate "
			"entities. Use create_entity to make a new entity for the light. See read_doc(\"entity-composition\") for details." },
		{ [](Entity& e) { e.AddComponent<SkyLightComponent>(); }, "CameraComponent",
			"ERROR: Cannot add Camera to entity 'Subject' because it already has a SkyLight component. Cameras and lights must be on separate "
			"entities. Use create_entity to make a new entity for the camera. See read_doc(\"entity-composition\") for details." },
		{ [](Entity& e) { e.AddComponent<SpotLightComponent>(), e.AddComponent<DirectionalLightComponent>(); }, "Camera",
			"ERROR: Cannot add Camera to entity 'Subject' because it already has a DirectionalLight component." },
		{ [](Entity& e) { e.AddComponent<SpotLightComponent>(), e.AddComponent<DirectionalLightComponent>(); }, "SpotLight",
			"ERROR: Cannot add SpotLight to entity 'Subject' because it already has a DirectionalLight. Each light" },
		{ [](Entity& e) { e.AddComponent<StaticMeshComponent>(), e.AddComponent<BoxColliderComponent>(); }, "PointLight",
			"SUCCESS: Added PointLightComponent to entity 'Subject' (Intensity: 1.0, Radius: 10.0, Radiance: white)" },
	};
	for (const Case& c : cases)
	{
		SCOPED_TRACE(c.Request + " -> " + c.Expected);
		Entity subject = m_Scene->CreateEntity("Subject");
		c.Prepare(subject);
		const uint64_t before = Records();
		EXPECT_THAT(Add("Subject", c.Request), StartsWith(c.Expected));
		EXPECT_EQ(Records(), before + (c.Expected.starts_with("SUCCESS") ? 1 : 0));
		m_Scene->DestroyEntity(subject, false, true);
	}
}

// Tails name the values the new components really have.
TEST_F(ComponentManagementToolsTest, RepliesNameTheDefaultsTheComponentsGet)
{
	Entity subject = m_Scene->CreateEntity("Subject");
	EXPECT_EQ(Add("Subject", "SkyLight"), "SUCCESS: Added SkyLightComponent to entity 'Subject' (Intensity: 1.0, DynamicSky: true)");
	EXPECT_TRUE(subject.GetComponent<SkyLightComponent>().DynamicSky);
	EXPECT_EQ(Add("Subject", "MujocoSphereCollider"),
		"SUCCESS: Added MujocoSphereColliderComponent to entity 'Subject' (Dynamic: true, Radius: 0.5, Density: 500)");
	EXPECT_EQ(subject.GetComponent<MujocoSphereColliderComponent>().Radius, 0.5f);
	EXPECT_EQ(Add("Subject", "MujocoCapsuleCollider"),
		"SUCCESS: Added MujocoCapsuleColliderComponent to entity 'Subject' (Dynamic: true, Radius: 0.5, HalfHeight: 0.5, Density: 500)");
	EXPECT_EQ(Add("Subject", "Text", "Line 'one'\nLine two"), "SUCCESS: Added TextComponent to entity 'Subject' with text: 'Line 'one'\nLine two'");
	EXPECT_EQ(Add("Subject", "MujocoJoint", "FREE"), "ERROR: Unknown joint type 'FREE'. Supported: free, ball, slide, hinge");
	EXPECT_FALSE(subject.HasComponent<MujocoJointComponent>());
	EXPECT_EQ(Add("Subject", "MujocoJoint"), "SUCCESS: Added MujocoJointComponent to entity 'Subject' (Type: Hinge, Axis: 0,1,0, Damping: 1.0)");

	Entity unnamed = m_Scene->CreateEntity("");
	EXPECT_EQ(Add(std::to_string(uint64_t(unnamed.GetUUID())), "RigidBody"), "SUCCESS: Added RigidBodyComponent to entity 'Unnamed' (BodyType: Static, Mass: 1.0)");
}

// Add, undo and redo of every type but the script leave the scene file's text exactly as it was
// before and after the addition, configured values included.
TEST_F(ComponentManagementToolsTest, AdditionsUndoAndRedoExactly)
{
	const std::map<std::string, std::string> arguments = { { "StaticMesh", "123" }, { "Submesh", "456" }, { "Camera", "orthographic" },
		{ "Text", "Hello" }, { "MujocoMeshCollider", "123" }, { "MujocoJoint", "ball" } };
	for (const std::string& type : ShortNames)
	{
		if (type == "Script")
			continue;
		SCOPED_TRACE(type);
		Entity subject = m_Scene->CreateEntity("Subject");
		const std::string before = SceneText();
		const uint64_t records = Records();
		const auto argument = arguments.find(type);
		ASSERT_THAT(Add("Subject", type, argument == arguments.end() ? "" : argument->second), StartsWith("SUCCESS"));
		const uint64_t steps = Records() - records;
		const std::string after = SceneText();
		ASSERT_NE(after, before);

		Undo(steps);
		EXPECT_EQ(SceneText(), before);
		Redo(steps);
		EXPECT_EQ(SceneText(), after);
		m_Scene->DestroyEntity(subject, false, true);
	}
}

TEST_F(ComponentManagementToolsTest, MeshHandlesMustNameAMeshOfTheRightType)
{
	struct Case
	{
		std::string Type;
		std::string Handle;
		std::string Expected;
	};
	const std::vector<Case> cases = {
		{ "StaticMesh", "123abc", "SUCCESS: Added StaticMeshComponent with mesh 'Crate' (Handle: 123abc) to entity 'Subject'" },
		{ "Submesh", " 456", "SUCCESS: Added SubmeshComponent with mesh 'Robot' (Handle:  456) to entity 'Subject'" },
		{ "MujocoMeshCollider", "123", "SUCCESS: Added MujocoMeshColliderComponent with mesh 'Crate' (+ PhysicsDecompositionComponent) to entity 'Subject' (Density: 500)" },
		{ "StaticMesh", "0", "ERROR: Mesh asset with handle 0 does not exist in the project" },
		{ "StaticMesh", "Cube", "ERROR: Invalid mesh handle format: Cube" },
		{ "Submesh", "99999999999999999999999", "ERROR: Invalid mesh handle format: 99999999999999999999999" },
		{ "StaticMesh", "789", "ERROR: Asset 'Wood' (handle 789) is not a StaticMesh asset" },
		{ "StaticMesh", "456", "ERROR: Asset 'Robot' (handle 456) is not a StaticMesh asset" },
		{ "Submesh", "123", "ERROR: Asset 'Crate' (handle 123) is not a Mesh asset" },
		{ "MujocoMeshCollider", "789", "ERROR: Asset 'Wood' (handle 789) is not a StaticMesh asset" },
	};
	for (const Case& c : cases)
	{
		SCOPED_TRACE(c.Type + " " + c.Handle);
		Entity subject = m_Scene->CreateEntity("Subject");
		const uint64_t before = Records();
		EXPECT_EQ(Add("Subject", c.Type, c.Handle), c.Expected);
		if (c.Expected.starts_with("ERROR"))
		{
			EXPECT_FALSE(ComponentNameRegistry::HasByName(subject, c.Type));
			EXPECT_FALSE(subject.HasComponent<PhysicsDecompositionComponent>());
			EXPECT_EQ(Records(), before);
		}
		m_Scene->DestroyEntity(subject, false, true);
	}

	Entity crate = m_Scene->CreateEntity("Crate");
	ASSERT_THAT(Add("Crate", "StaticMesh", "123"), StartsWith("SUCCESS"));
	EXPECT_EQ(crate.GetComponent<StaticMeshComponent>().StaticMesh, UUID(CrateMesh));
	ASSERT_THAT(Add("Crate", "Submesh", "456"), StartsWith("SUCCESS"));
	EXPECT_EQ(crate.GetComponent<SubmeshComponent>().Mesh, UUID(RobotMesh));

	CloseProject();
	EXPECT_EQ(Add("Crate", "MujocoMeshCollider", std::to_string(WoodTexture)), "ERROR: No active project");
	EXPECT_FALSE(crate.HasComponent<MujocoMeshColliderComponent>());
}

// A camera placed away from the origin without a rotation of its own is turned to look at the
// origin; two undos take back the camera and then the turn.
TEST_F(ComponentManagementToolsTest, CameraProjectionAndAutoOrientationAreUndoable)
{
	Entity cam = m_Scene->CreateEntity("Cam");
	cam.GetComponent<TransformComponent>().Translation = { 5.0f, 0.0f, 0.0f };
	const std::string before = SceneText();
	const uint64_t records = Records();

	EXPECT_EQ(Add("Cam", "Camera", "orthographic"),
		"SUCCESS: Added CameraComponent to entity 'Cam' (ProjectionType: Orthographic, Size: 10.0, Primary: true). Camera auto-oriented toward scene origin.");
	const CameraComponent& camera = cam.GetComponent<CameraComponent>();
	EXPECT_EQ(camera.ProjectionType, SceneCamera::ProjectionType::Orthographic);
	EXPECT_EQ(camera.Camera.GetProjectionType(), SceneCamera::ProjectionType::Orthographic);
	// A camera looks down its local -Z: that axis now points from (5, 0, 0) at the origin.
	TestSupport::ExpectNear(cam.GetComponent<TransformComponent>().GetRotation() * glm::vec3(0.0f, 0.0f, -1.0f), { -1.0f, 0.0f, 0.0f });
	EXPECT_EQ(Records(), records + 2);

	Undo();
	EXPECT_FALSE(cam.HasComponent<CameraComponent>());
	Undo();
	EXPECT_EQ(SceneText(), before);

	// Already turned, or at the origin: left as it is, one step.
	struct Case
	{
		glm::vec3 Position;
		glm::vec3 Euler;
		std::string Projection;
	};
	for (const Case& c : { Case{ { 5.0f, 0.0f, 0.0f }, { 0.0f, 0.3f, 0.0f }, "ORTHOGRAPHIC" }, Case{ { 0.0f, 0.005f, 0.0f }, {}, "ortho" } })
	{
		Entity other = m_Scene->CreateEntity("Other");
		TransformComponent& transform = other.GetComponent<TransformComponent>();
		transform.Translation = c.Position;
		transform.SetRotationEuler(c.Euler);
		const glm::quat rotation = transform.GetRotation();
		const uint64_t start = Records();
		EXPECT_THAT(Add("Other", "Camera", c.Projection), HasSubstr("(ProjectionType: Perspective, FOV: 45.0, Primary: true)"));
		EXPECT_EQ(other.GetComponent<TransformComponent>().GetRotation(), rotation);
		EXPECT_EQ(other.GetComponent<CameraComponent>().Camera.GetProjectionType(), SceneCamera::ProjectionType::Perspective);
		EXPECT_EQ(Records(), start + 1);
		m_Scene->DestroyEntity(other, false, true);
	}
}

TEST_F(ComponentManagementToolsTest, RemovalUndoBringsTheComponentBackWithItsSettings)
{
	Entity cam = m_Scene->CreateEntity("Main Camera");
	CameraComponent& camera = cam.AddComponent<CameraComponent>();
	camera.Camera.SetPerspectiveVerticalFOV(70.0f);
	camera.Primary = false;
	StaticMeshComponent& mesh = cam.AddComponent<StaticMeshComponent>();
	mesh.StaticMesh = CrateMesh;
	mesh.MaterialTable->SetMaterial(2, 601);
	mesh.Visible = false;
	const std::string before = SceneText();

	EXPECT_EQ(Remove("Main Camera", "Camera"), "SUCCESS: Removed CameraComponent from entity 'Main Camera'");
	EXPECT_EQ(Remove("Main Camera", "StaticMeshComponent"), "SUCCESS: Removed StaticMeshComponent from entity 'Main Camera'");
	const std::string removed = SceneText();
	Undo(2);
	EXPECT_EQ(SceneText(), before);
	EXPECT_EQ(cam.GetComponent<CameraComponent>().Camera.GetPerspectiveVerticalFOV(), 70.0f);
	EXPECT_EQ(cam.GetComponent<StaticMeshComponent>().MaterialTable->GetMaterial(2), UUID(601));
	Redo(2);
	EXPECT_EQ(SceneText(), removed);
}

// Removing a script drops the entity's field values from the scene; undo brings them back.
TEST_F(ComponentManagementToolsTest, ScriptRemovalKeepsTheFieldValuesForUndo)
{
	ScriptEngine::GetMutable().SetHost(std::make_unique<TestSupport::NamingScriptHost>());
	Entity robot = m_Scene->CreateEntity("Robot");
	const UUID id = robot.GetUUID();
	robot.AddComponent<ScriptComponent>().ScriptID = TestSupport::NamingScriptHost::KnownClass;
	ScriptStorage& storage = m_Scene->GetScriptStorage();
	storage.InitializeEntityStorage(TestSupport::NamingScriptHost::KnownClass, id);
	storage.TryGetEntityStorage(id)->Fields[1] = TestSupport::StoredField("Speed", DataType::Float, { 2.5f });

	EXPECT_EQ(Remove("Robot", "Script"), "SUCCESS: Removed ScriptComponent from entity 'Robot'");
	EXPECT_FALSE(storage.HasEntityStorage(id));

	for (int round = 0; round < 2; ++round)
	{
		Undo();
		ASSERT_TRUE(robot.HasComponent<ScriptComponent>());
		EXPECT_EQ(robot.GetComponent<ScriptComponent>().ScriptID, UUID(TestSupport::NamingScriptHost::KnownClass));
		ASSERT_TRUE(storage.HasEntityStorage(id));
		EXPECT_EQ(storage.TryGetEntityStorage(id)->Fields.at(1).Value, TestSupport::StoredField("Speed", DataType::Float, { 2.5f }).Value);
		Redo();
		EXPECT_FALSE(robot.HasComponent<ScriptComponent>());
		EXPECT_FALSE(storage.HasEntityStorage(id));
	}
	ScriptEngine::GetMutable().SetHost(nullptr);
}

TEST_F(ComponentManagementToolsTest, DynamicBodiesAreConfiguredOrReportedPartial)
{
	struct Case
	{
		std::string Name;
		std::function<void(Entity&)> Prepare;
		std::string Shape;
		bool IsStatic;
		std::string Expected;
		uint64_t Steps;
	};
	const std::vector<Case> cases = {
		{ "plain", [](Entity&) {}, "box", false, "SUCCESS: Configured 'Block' as a DYNAMIC MuJoCo body (MujocoBoxCollider + MujocoJoint type=free).", 2 },
		{ "collider present", [](Entity& e) { e.AddComponent<MujocoSphereColliderComponent>(); }, "sphere", false,
			"SUCCESS: Configured 'Block' as a DYNAMIC MuJoCo body (MujocoSphereCollider + MujocoJoint type=free).", 1 },
		{ "both present",
			[](Entity& e) {
				e.AddComponent<MujocoBoxColliderComponent>();
				e.AddComponent<MujocoJointComponent>().Type = MujocoJointComponent::JointType::Free;
			},
			"", false, "SUCCESS: Configured 'Block' as a DYNAMIC MuJoCo body (MujocoBoxCollider + MujocoJoint type=free).", 0 },
		{ "hinge joint", [](Entity& e) { e.AddComponent<MujocoJointComponent>(); }, "capsule", false,
			"PARTIAL: 'Block' has MujocoCapsuleCollider but its existing MujocoJoint is of type Hinge, not free", 1 },
		{ "static with a free joint", [](Entity& e) { e.AddComponent<MujocoJointComponent>().Type = MujocoJointComponent::JointType::Free; },
			"cylinder", true, "PARTIAL: 'Block' has MujocoCylinderCollider but also a free MujocoJoint, so it stays a DYNAMIC MuJoCo body.", 1 },
		{ "static", [](Entity&) {}, "box", true, "SUCCESS: Configured 'Block' as a STATIC MuJoCo body (MujocoBoxCollider only - welded to the world).", 1 },
		{ "child body",
			[this](Entity& e) {
				Entity table = m_Scene->CreateEntity("Table");
				table.AddComponent<MujocoBoxColliderComponent>();
				Entity tray = m_Scene->CreateEntity("Tray"); // no collider: passes its children on
				tray.SetParent(table);
				e.SetParent(tray);
			},
			"box", false, "PARTIAL: 'Block' has MujocoBoxCollider and a free MujocoJoint, but its ancestor 'Table' is a MuJoCo collider body", 2 },
		{ "mesh", [](Entity&) {}, "mesh", false, "SUCCESS: Configured 'Block' as a DYNAMIC MuJoCo body (MujocoMeshCollider + MujocoJoint type=free).", 3 },
	};
	for (const Case& c : cases)
	{
		SCOPED_TRACE(c.Name);
		m_Scene = Ref<Scene>::Create("Test");
		Entity block = m_Scene->CreateEntity("Block");
		c.Prepare(block);
		const std::string before = SceneText();
		const uint64_t records = Records();

		EXPECT_THAT(Body("Block", c.Shape, c.IsStatic), StartsWith(c.Expected));
		EXPECT_EQ(Records(), records + c.Steps);
		EXPECT_EQ(block.HasComponent<MujocoJointComponent>(), !c.IsStatic || c.Name == "static with a free joint");
		Undo(c.Steps);
		EXPECT_EQ(SceneText(), before);
	}

	m_Scene->CreateEntity("Block");
	EXPECT_EQ(Body("Nobody", "Box"), "ERROR: Unknown MuJoCo collider shape 'Box'. Supported: box, sphere, capsule, cylinder, mesh.");
	EXPECT_EQ(Body("Block", "cube"), "ERROR: Unknown MuJoCo collider shape 'cube'. Supported: box, sphere, capsule, cylinder, mesh.");
}

} // namespace Vorna
