#pragma once

#include "Vorna/Asset/Asset.h"
#include "Vorna/Core/Log.h"
#include "Vorna/Project/Project.h"
#include "Vorna/Scene/AnimationComponents.h"
#include "Vorna/Scene/AudioComponents.h"
#include "Vorna/Scene/CameraComponent.h"
#include "Vorna/Scene/Components.h"
#include "Vorna/Scene/EntityTemplates.h"
#include "Vorna/Scene/LightComponents.h"
#include "Vorna/Scene/MeshComponents.h"
#include "Vorna/Scene/MujocoComponents.h"
#include "Vorna/Scene/PhysicsComponents.h"
#include "Vorna/Scene/PrefabManager.h"
#include "Vorna/Scene/Renderer2DComponents.h"
#include "Vorna/Scene/Scene.h"
#include "Vorna/Scene/ScriptComponent.h"
#include "Vorna/Script/ScriptEngine.h"
#include "Vorna/Script/ScriptHost.h"

#include "Support/CommaLocale.h"
#include "Support/FakeAssetManager.h"
#include "Support/TemporaryFolder.h"

#include <cstring>
#include <limits>
#include <memory>
#include <string>

namespace Vorna::TestSupport {

// The handle of an asset the fixture's asset manager holds only in memory.
inline constexpr uint64_t MemoryOnlyHandle = 4242;

// A script runtime that knows one client class, its name and its fields, and nothing else.
class NamingScriptHost : public ScriptHost
{
public:
	static constexpr uint64_t KnownClass = 12345;

	bool IsClientScript(UUID scriptClass) const override { return scriptClass == KnownClass; }
	bool IsServerScript(UUID) const override { return false; }
	std::string GetClassName(UUID scriptClass) const override { return scriptClass == KnownClass ? "Game.RobotBrain" : ""; }
	std::vector<ScriptFieldInfo> GetFields(UUID scriptClass) const override
	{
		if (scriptClass != KnownClass)
			return {};
		return { { 2, "Target", DataType::Entity, false }, { 1, "Speed", DataType::Float, false },
		         { 3, "Waypoints", DataType::Vector3, true }, { 4, "Gear", DataType::Byte, false } };
	}
	ManagedObject CreateObject(UUID, uint64_t, const EntityScriptStorage&) override { return {}; }
	void DestroyObject(const ManagedObject&) override {}
	void InvokeMethod(const ManagedObject&, std::string_view, const ScriptArgument&) override {}
	bool InvokeStaticMethod(std::string_view, std::string_view, float) override { return false; }
};

template<typename T>
FieldStorage StoredField(const char* name, DataType type, std::initializer_list<T> values, bool isArray = false)
{
	FieldStorage field;
	field.Name = name;
	field.Type = type;
	field.IsArray = isArray;
	field.Value.resize(values.size() * sizeof(T));
	std::memcpy(field.Value.data(), values.begin(), field.Value.size());
	return field;
}

// An active project (in a temporary folder) whose asset manager knows one memory-only asset, and
// an empty scene named "Fixture".
class SerializerFixture : public TemporaryFolderTest
{
protected:
	void SetUp() override
	{
		TemporaryFolderTest::SetUp();
		Log::Init();
		m_Project = Ref<Project>::Create();
		m_Project->GetConfig().ProjectDirectory = m_Root / "Project";
		m_Manager = Ref<FakeAssetManager>::Create();
		Ref<Asset> memoryOnly = Ref<Asset>::Create();
		memoryOnly->Handle = MemoryOnlyHandle;
		m_Manager->AddMemoryOnlyAsset(memoryOnly);
		Project::SetActiveState(m_Project, m_Manager);
		m_Scene = Ref<Scene>::Create("Fixture");
		ScriptEngine::GetMutable().SetHost(std::make_unique<NamingScriptHost>());
	}

	void TearDown() override
	{
		m_Scene = nullptr;
		ScriptEngine::GetMutable().SetHost(nullptr);
		Project::SetActiveState(nullptr, nullptr);
		Log::Shutdown();
		TemporaryFolderTest::TearDown();
	}

	Entity Create(uint64_t uuid, const std::string& name, EntityDomain domain = EntityDomain::Client)
	{
		return m_Scene->CreateEntityWithID(uuid, domain, name, true);
	}

	// One entity per component family, a prefab instance and a script with stored fields; the
	// golden file FixtureScene.vscene holds its text, written from the file format's key tables.
	void BuildFixtureScene()
	{
		Entity root = Create(100, "Root");
		root.AddComponent<MetadataComponent>("robot arm");
		TaskComponent& task = root.AddComponent<TaskComponent>();
		task.IsActive = true;
		task.PendingTaskCount = 1;
		task.Tasks.push_back({ "Pick", { { "Tasks.MoveTo" } } });
		TransformComponent& transform = root.GetComponent<TransformComponent>();
		transform.Translation = { 1.5f, -2.0f, 0.1f };
		transform.SetRotationEuler({ 0.0f, 0.5f, 0.0f });
		root.AddComponent<ScriptComponent>().ScriptID = NamingScriptHost::KnownClass;
		m_Scene->GetScriptStorage().InitializeEntityStorage(NamingScriptHost::KnownClass, 100);
		EntityScriptStorage& storage = *m_Scene->GetScriptStorage().TryGetEntityStorage(100);
		storage.FieldOrder = { 2, 1, 3, 4, 5 }; // 5 has no stored value
		storage.Fields[1] = StoredField("Speed", DataType::Float, { 2.5f });
		storage.Fields[2] = StoredField("Target", DataType::Entity, { uint64_t(200) });
		storage.Fields[3] = StoredField("Waypoints", DataType::Vector3, { glm::vec3(1.0f, 2.0f, 3.0f), glm::vec3(4.0f, 5.0f, 6.0f) }, true);
		storage.Fields[4] = StoredField("Gear", DataType::Byte, { uint8_t(3) });
		RobotControllerComponent& controller = root.AddComponent<RobotControllerComponent>();
		controller.Policies.push_back({ 7, "Walk", "Policies/walk.json", true, 1, { "hip", "knee" }, false });

		Entity child = Create(200, "Child", EntityDomain::Server);
		child.SetParent(root);
		child.AddComponent<MeshComponent>(UUID(501));
		child.AddComponent<MeshTagComponent>(UUID(100));
		SubmeshComponent& submesh = child.AddComponent<SubmeshComponent>();
		submesh.Mesh = 501;
		submesh.SubmeshIndex = 2;
		submesh.Visible = false;
		submesh.MaterialTable->SetMaterialCount(0);
		StaticMeshComponent& staticMesh = child.AddComponent<StaticMeshComponent>();
		staticMesh.StaticMesh = 502;
		staticMesh.MaterialTable->SetMaterial(0, 601);
		staticMesh.MaterialTable->SetMaterial(2, 602);

		Entity instance = Create(300, "PrefabInstance");
		PrefabComponent& prefab = instance.AddComponent<PrefabComponent>();
		prefab.Prefab = 9000;
		prefab.SourceEntity = 9001;
		prefab.Entity = 300;
		prefab.SetRoot(true);
		prefab.SetComponentOverridden(1234567890123);
		prefab.SetComponentOverridden(77);
		m_Scene->GetPrefabManager().RegisterEntity(9000, 300);
		m_Scene->GetPrefabManager().RegisterEntity(9100, 300);
		m_Scene->GetPrefabManager().UnregisterEntity(9100, 300); // an emptied list is not written

		Create(400, "Animated").AddComponent<AnimationComponent>().AnimationGraph = 7001;

		Create(500, "Camera").AddComponent<CameraComponent>().Primary = false;

		Entity lights = Create(600, "Lights");
		lights.AddComponent<DirectionalLightComponent>();
		PointLightComponent& point = lights.AddComponent<PointLightComponent>();
		point.Radiance = { 1.0f, 0.5f, 0.25f };
		point.Radius = std::numeric_limits<float>::infinity();
		lights.AddComponent<SpotLightComponent>();
		lights.AddComponent<AreaLightComponent>().Shape = AreaLightShape::Sphere;
		lights.AddComponent<SkyLightComponent>().EnvironmentMap = MemoryOnlyHandle;

		Entity sprites = Create(700, "Sprites");
		sprites.AddComponent<SpriteRendererComponent>().Texture = 603;
		TileRendererComponent& tiles = sprites.AddComponent<TileRendererComponent>();
		tiles.StaticMesh = 502;
		Ref<MaterialTable> variant = Ref<MaterialTable>::Create(2u);
		variant->SetMaterial(0, 601);
		variant->SetMaterial(1, MemoryOnlyHandle);
		tiles.Materials.push_back(variant);
		TextComponent& text = sprites.AddComponent<TextComponent>();
		text.TextString = "Hello: world";
		text.LineSpacing = -std::numeric_limits<float>::infinity();
		text.DropShadow = true;
		text.ShadowDistance = std::numeric_limits<float>::quiet_NaN();

		Entity physics = Create(750, "Physics");
		physics.AddComponent<RigidBody2DComponent>().BodyType = RigidBody2DComponent::Type::Dynamic;
		physics.AddComponent<BoxCollider2DComponent>();
		physics.AddComponent<CircleCollider2DComponent>();
		RigidBodyComponent& body = physics.AddComponent<RigidBodyComponent>();
		body.BodyType = EBodyType::Dynamic;
		body.LayerID = 2;
		CharacterControllerComponent& character = physics.AddComponent<CharacterControllerComponent>();
		character.SlopeLimitDeg = 45.0f;
		character.StepOffset = 0.25f;
		physics.AddComponent<CompoundColliderComponent>().CompoundedColliderEntities.push_back(800);
		physics.AddComponent<BoxColliderComponent>();
		physics.AddComponent<SphereColliderComponent>();
		physics.AddComponent<CapsuleColliderComponent>();
		MeshColliderComponent& meshColliderComponent = physics.AddComponent<MeshColliderComponent>();
		meshColliderComponent.ColliderHandle = MemoryOnlyHandle;
		meshColliderComponent.CollisionComplexity = ECollisionComplexity::UseComplexAsSimple;

		Entity robot = Create(800, "Robot");
		robot.AddComponent<MujocoSceneComponent>().MujocoScene = 8001;
		robot.AddComponent<MujocoGeomComponent>().ID = 3;
		robot.AddComponent<MujocoBodyComponent>().ID = 2;
		robot.AddComponent<MujocoBoxColliderComponent>();
		robot.AddComponent<MujocoSphereColliderComponent>();
		robot.AddComponent<MujocoCapsuleColliderComponent>();
		robot.AddComponent<MujocoCylinderColliderComponent>();
		MujocoMeshColliderComponent& meshCollider = robot.AddComponent<MujocoMeshColliderComponent>();
		meshCollider.StaticMesh = 502;
		meshCollider.ConvexHullAsset = 8002;
		PhysicsDecompositionComponent& decomposition = robot.AddComponent<PhysicsDecompositionComponent>();
		decomposition.ConvexBackendOverride = true;
		decomposition.ConvexBackend = Decomposition::Backend::CoACD;
		decomposition.ConvexDetailRegions.emplace_back();
		robot.AddComponent<MujocoJointComponent>();
		MujocoEqualityComponent& weld = robot.AddComponent<MujocoEqualityComponent>();
		weld.Body2Entity = 100;
		weld.RelPoseOrientation = glm::quat(0.5f, 0.5f, -0.5f, 0.5f);

		Entity speaker = Create(900, "Speaker");
		AudioComponent& audio = speaker.AddComponent<AudioComponent>();
		audio.StartEvent = "Beep";
		audio.StartCommandID = Audio::CommandID::FromUInt(1234);
		speaker.AddComponent<AudioListenerComponent>().Active = true;
		// A script whose class is not loaded keeps the fields it was read with.
		ScriptComponent& missingScript = speaker.AddComponent<ScriptComponent>();
		missingScript.ScriptID = 999;
		missingScript.PendingFieldsYaml = "- ID: 1\n  Name: Volume\n  Type: Float\n  Value: 0.75\n";

		Data::DataConfig& recording = m_Scene->GetSettings().ObserverConfig;
		recording.Cameras.push_back({ 500, {}, "Front", 640, 480 });
		recording.RegisteredTasks.push_back({ 0, "Pick the cube" });

		// The largest UUID as unsigned, without tag or domain component.
		Entity last = Create(std::numeric_limits<uint64_t>::max(), "");
		last.RemoveComponent<DomainComponent>();
	}

	Ref<Project> m_Project;
	Ref<FakeAssetManager> m_Manager;
	Ref<Scene> m_Scene;
};

} // namespace Vorna::TestSupport
