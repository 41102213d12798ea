#include "Vorna/Animation/MotionGraph/MotionGraphAsset.h"
#include "Vorna/Asset/AssetManager.h"
#include "Vorna/Physics/MeshColliderAsset.h"
#include "Vorna/Scene/AnimationComponents.h"
#include "Vorna/Scene/AudioComponents.h"
#include "Vorna/Scene/CameraComponent.h"
#include "Vorna/Scene/ComponentStableHash.h"
#include "Vorna/Scene/Components.h"
#include "Vorna/Scene/EntityTemplates.h"
#include "Vorna/Scene/LightComponents.h"
#include "Vorna/Scene/MeshComponents.h"
#include "Vorna/Scene/MujocoComponents.h"
#include "Vorna/Scene/PhysicsComponents.h"
#include "Vorna/Scene/Renderer2DComponents.h"
#include "Vorna/Scene/ScriptComponent.h"

#include "EntityReaderFixture.h"

#include <gtest/gtest.h>

#include <functional>

namespace Vorna {

namespace {

using EntityReaderTest = TestSupport::EntityReaderFixture;
using TestSupport::ExpectNear;

struct Snippet
{
	const char* Name;
	const char* Yaml; // a one-record entity list
	std::function<void(Entity)> Check;
	const char* LoggedError = nullptr; // a text the core log must then hold
};

const MujocoJointComponent& Joint(Entity entity) { return entity.GetComponent<MujocoJointComponent>(); }
const MujocoEqualityComponent& Equality(Entity entity) { return entity.GetComponent<MujocoEqualityComponent>(); }

// Each snippet is one entity record as a file holds it, and the component values it must give.
// The expected values come from the file format's rules: the fallbacks of absent keys, the older
// forms and the type codes in character form.
const Snippet Snippets[] = {
	{ "an empty tag gives no tag component", R"([{Entity: 7, TagComponent: {Tag: ""}}])",
	  [](Entity e) { EXPECT_FALSE(e.HasComponent<TagComponent>()); } },
	{ "a domain is matched with its case", R"([{Entity: 7, Domain: server}])",
	  [](Entity e) { EXPECT_EQ(e.Domain(), EntityDomain::Client); }, "unknown domain 'server'" },
	{ "the domain Both", R"([{Entity: 7, Domain: Both, TagComponent: {Tag: Arm}}])",
	  [](Entity e) {
		  EXPECT_EQ(e.Domain(), EntityDomain::Both);
		  EXPECT_EQ(e.Name(), "Arm");
	  } },
	{ "Euler angles are kept and give the quaternion", R"([{Entity: 7, TransformComponent: {Position: [1, 2, 3], Rotation: [1.5707964, 0, 0], Scale: [2, 2, 2]}}])",
	  [](Entity e) {
		  const TransformComponent& t = e.GetComponent<TransformComponent>();
		  ExpectNear(t.Translation, { 1, 2, 3 });
		  ExpectNear(t.GetRotationEuler(), { 1.5707964f, 0, 0 });
		  EXPECT_NEAR(t.GetRotation().w, 0.70710677f, 1e-6f);
		  EXPECT_NEAR(t.GetRotation().x, 0.70710677f, 1e-6f);
		  ExpectNear(t.Scale, { 2, 2, 2 });
	  } },
	{ "an older four-number rotation is w, x, y, z", R"([{Entity: 7, TransformComponent: {Rotation: [0, 1, 0, 0], Scale: [1, 1, 1]}}])",
	  [](Entity e) {
		  const glm::quat q = e.GetComponent<TransformComponent>().GetRotation();
		  EXPECT_NEAR(std::abs(q.x), 1.0f, 1e-6f);
		  EXPECT_NEAR(std::abs(e.GetComponent<TransformComponent>().GetRotationEuler().x), glm::pi<float>(), 1e-5f);
	  } },
	{ "a zero quaternion is the identity", R"([{Entity: 7, TransformComponent: {Rotation: [0, 0, 0, 0], Scale: [1, 1, 1]}}])",
	  [](Entity e) { EXPECT_EQ(e.GetComponent<TransformComponent>().GetRotation(), glm::quat(1, 0, 0, 0)); } },
	{ "a rotation of two numbers falls back to no rotation", R"([{Entity: 7, TransformComponent: {Rotation: [1, 2], Scale: [1, 1, 1]}}])",
	  [](Entity e) { ExpectNear(e.GetComponent<TransformComponent>().GetRotationEuler(), { 0, 0, 0 }); } },
	{ "an empty task map", R"([{Entity: 7, TaskComponent: {}}])",
	  [](Entity e) {
		  const TaskComponent& t = e.GetComponent<TaskComponent>();
		  EXPECT_FALSE(t.IsActive);
		  EXPECT_EQ(t.PendingTaskCount, 0);
		  EXPECT_TRUE(t.Tasks.empty());
	  } },
	{ "tasks with a subroutine without type", R"([{Entity: 7, TaskComponent: {IsActive: true, PendingTaskCount: 2, Tasks: [{Name: Walk, Subroutines: [{}, {Type: My.Step}]}, {}]}}])",
	  [](Entity e) {
		  const TaskComponent& t = e.GetComponent<TaskComponent>();
		  EXPECT_TRUE(t.IsActive);
		  EXPECT_EQ(t.PendingTaskCount, 2);
		  ASSERT_EQ(t.Tasks.size(), 2u);
		  EXPECT_EQ(t.Tasks[0].Name, "Walk");
		  ASSERT_EQ(t.Tasks[0].Subroutines.size(), 2u);
		  EXPECT_EQ(t.Tasks[0].Subroutines[0].Type, "");
		  EXPECT_EQ(t.Tasks[0].Subroutines[1].Type, "My.Step");
		  EXPECT_EQ(t.Tasks[1].Name, "");
	  } },
	{ "a prefab link without source and nested ids takes its entity id", R"([{Entity: 7, PrefabComponent: {Prefab: 11, Entity: 12, OverriddenComponentHashes: [5, 7, 5]}}])",
	  [](Entity e) {
		  const PrefabComponent& p = e.GetComponent<PrefabComponent>();
		  EXPECT_EQ(uint64_t(p.Prefab), 11u);
		  EXPECT_EQ(uint64_t(p.SourceEntity), 12u);
		  EXPECT_EQ(uint64_t(p.NestedPrefabEntityID), 12u);
		  EXPECT_EQ(p.Flags, 0);
		  EXPECT_EQ(p.OverriddenComponentHashes, (std::unordered_set<uint64_t>{ 5, 7 }));
	  } },
	{ "prefab flags are kept as they are", R"([{Entity: 7, PrefabComponent: {Prefab: 11, SourceEntity: 3, NestedPrefabEntityID: 0, Entity: 12, Flags: 65}}])",
	  [](Entity e) {
		  const PrefabComponent& p = e.GetComponent<PrefabComponent>();
		  EXPECT_EQ(p.Flags, 65);
		  EXPECT_EQ(uint64_t(p.SourceEntity), 3u);
		  EXPECT_EQ(uint64_t(p.NestedPrefabEntityID), 0u);
	  } },
	{ "an empty script component stays, without class", R"([{Entity: 7, ScriptComponent: {}}])",
	  [](Entity e) {
		  ASSERT_TRUE(e.HasComponent<ScriptComponent>());
		  EXPECT_EQ(uint64_t(e.GetComponent<ScriptComponent>().ScriptID), 0u);
	  } },
	{ "the older \"ClassHandle\" names the class", R"([{Entity: 7, ScriptComponent: {ClassHandle: 42}}])",
	  [](Entity e) { EXPECT_EQ(uint64_t(e.GetComponent<ScriptComponent>().ScriptID), 42u); } },
	{ "\"ScriptID\" comes before \"ClassHandle\"", R"([{Entity: 7, ScriptComponent: {ScriptID: 5, ClassHandle: 42}}])",
	  [](Entity e) { EXPECT_EQ(uint64_t(e.GetComponent<ScriptComponent>().ScriptID), 5u); } },
	{ "the older \"StoredFields\" of a class not loaded are kept", R"([{Entity: 7, ScriptComponent: {ScriptID: 5, StoredFields: [{Name: Speed, Data: 2.5}]}}])",
	  [](Entity e) {
		  const YAML::Node kept = YAML::Load(e.GetComponent<ScriptComponent>().PendingFieldsYaml);
		  ASSERT_TRUE(kept.IsSequence());
		  EXPECT_EQ(kept[0]["Name"].as<std::string>(), "Speed");
	  } },
	{ "a material table lists every slot; unknown materials are kept", R"([{Entity: 7, StaticMeshComponent: {AssetID: 0, MaterialTable: {0: 601, 3: 0}}, SubmeshComponent: {AssetID: 0}}])",
	  [](Entity e) {
		  const Ref<MaterialTable>& table = e.GetComponent<StaticMeshComponent>().MaterialTable;
		  EXPECT_EQ(table->GetMaterialCount(), 4u);
		  EXPECT_EQ(uint64_t(table->GetMaterial(0)), 601u);
		  EXPECT_FALSE(table->HasMaterial(3));
		  EXPECT_TRUE(e.GetComponent<StaticMeshComponent>().Visible);
		  EXPECT_EQ(e.GetComponent<SubmeshComponent>().MaterialTable->GetMaterialCount(), 0u) << "the writer leaves out a table of no slots";
	  } },
	{ "an older mesh map with submesh keys", R"([{Entity: 7, MeshComponent: {AssetID: 0, SubmeshIndex: 2, Visible: false}}])",
	  [](Entity e) {
		  EXPECT_TRUE(e.HasComponent<MeshComponent>());
		  EXPECT_EQ(e.GetComponent<SubmeshComponent>().SubmeshIndex, 2u);
		  EXPECT_FALSE(e.GetComponent<SubmeshComponent>().Visible);
	  } },
	{ "a camera with only \"Primary\"; a field of view of 0 is raised", R"([{Entity: 7, CameraComponent: {Primary: true, Camera: {PerspectiveFOV: 0}}}])",
	  [](Entity e) {
		  const SceneCamera& camera = e.GetComponent<CameraComponent>().Camera;
		  EXPECT_EQ(camera.GetProjectionType(), SceneCamera::ProjectionType::Perspective);
		  EXPECT_FLOAT_EQ(camera.GetPerspectiveVerticalFOV(), 0.001f);
		  EXPECT_FLOAT_EQ(camera.GetPerspectiveFarClip(), 1000.0f);
		  EXPECT_TRUE(e.GetComponent<CameraComponent>().Primary);
	  } },
	{ "an empty directional light and a sky without level of detail", R"([{Entity: 7, DirectionalLightComponent: ~, SkyLightComponent: {Intensity: 2, DynamicSky: false, TurbidityAzimuthInclination: x}}])",
	  [](Entity e) {
		  EXPECT_TRUE(e.GetComponent<DirectionalLightComponent>().CastShadows);
		  EXPECT_FLOAT_EQ(e.GetComponent<DirectionalLightComponent>().LightSize, 0.5f);
		  EXPECT_FLOAT_EQ(e.GetComponent<SkyLightComponent>().Lod, 1.0f);
		  EXPECT_FALSE(e.GetComponent<SkyLightComponent>().DynamicSky);
	  } },
	{ "text gets its hash; an area light shape keeps its low byte", R"([{Entity: 7, TextComponent: {TextString: hi, Color: [1, 1, 1, 1], LineSpacing: 0, Kerning: 0, MaxWidth: 5}, AreaLightComponent: {Radiance: [1, 1, 1], Intensity: 1, Width: 1, Height: 1, TwoSided: true, Shape: 258}}])",
	  [](Entity e) {
		  EXPECT_EQ(e.GetComponent<TextComponent>().TextHash, GetComponentStableHash("hi"));
		  EXPECT_EQ(e.GetComponent<AreaLightComponent>().Shape, AreaLightShape::Sphere);
		  EXPECT_FLOAT_EQ(e.GetComponent<AreaLightComponent>().Radius, 0.1f);
	  } },
	{ "a camera projection code outside the two is refused", R"([{Entity: 7, CameraComponent: {Camera: {ProjectionType: 7, OrthographicSize: 3}, Primary: true}}])",
	  [](Entity e) {
		  EXPECT_EQ(e.GetComponent<CameraComponent>().Camera.GetProjectionType(), SceneCamera::ProjectionType::Perspective);
		  EXPECT_EQ(e.GetComponent<CameraComponent>().ProjectionType, SceneCamera::ProjectionType::Perspective);
		  EXPECT_FLOAT_EQ(e.GetComponent<CameraComponent>().Camera.GetOrthographicSize(), 3.0f);
	  },
	  "camera projection code 7" },
	{ "an area light shape byte that names no shape is refused", R"([{Entity: 7, AreaLightComponent: {Radiance: [1, 1, 1], Intensity: 1, Width: 1, Height: 1, TwoSided: true, Shape: 4}}])",
	  [](Entity e) { EXPECT_EQ(e.GetComponent<AreaLightComponent>().Shape, AreaLightShape::Rectangle); }, "area light shape code 4" },
	// The writer lists every slot below the count, so one far slot would make every save enormous.
	{ "a material slot past the last one is dropped", R"([{Entity: 7, StaticMeshComponent: {AssetID: 0, MaterialTable: {4294967294: 601, 1: 602}}}])",
	  [](Entity e) {
		  const Ref<MaterialTable>& table = e.GetComponent<StaticMeshComponent>().MaterialTable;
		  EXPECT_EQ(table->GetMaterialCount(), 2u);
		  EXPECT_EQ(table->GetMaterials().size(), 1u);
	  },
	  "Material slot 4294967294" },
	{ "a tile renderer's grid and material variants", R"([{Entity: 7, TileRendererComponent: {StaticMesh: 0, Width: 4, Height: 3, MaterialCount: 2, Materials: [{MaterialIndex: 1, MaterialTable: {0: 9}}]}}])",
	  [](Entity e) {
		  const TileRendererComponent& tiles = e.GetComponent<TileRendererComponent>();
		  EXPECT_EQ(tiles.MaterialIDs, std::vector<uint8_t>(12, 0));
		  ASSERT_EQ(tiles.Materials.size(), 2u);
		  EXPECT_FALSE(tiles.Materials[0]);
		  EXPECT_EQ(uint64_t(tiles.Materials[1]->GetMaterial(0)), 9u);
	  } },
	{ "older decomposition settings inside a mesh collider", R"([{Entity: 7, MujocoMeshColliderComponent: {StaticMesh: 5, UseConvexDecomposition: true, ConvexResolution: 48}, PhysicsDecompositionComponent: {ConvexBackend: CoACD}}])",
	  [](Entity e) {
		  const PhysicsDecompositionComponent& d = e.GetComponent<PhysicsDecompositionComponent>();
		  EXPECT_TRUE(d.ConvexBackendOverride);
		  EXPECT_EQ(d.ConvexBackend, Decomposition::Backend::VHACD) << "the explicit key is ignored";
		  EXPECT_EQ(d.ConvexVoxelResolution, 4800000u);
		  EXPECT_EQ(d.ConvexMaxHulls, 48);
		  EXPECT_EQ(d.ConvexMaxVerticesPerHull, 256);
		  EXPECT_EQ(uint64_t(e.GetComponent<MujocoMeshColliderComponent>().StaticMesh), 5u);
	  } },
	{ "an older resolution beyond the range, and a detail region with a radius", R"([{Entity: 7, PhysicsDecompositionComponent: {ConvexResolution: 1000, ConvexDetailRegions: [{Center: [1, 2, 3], Radius: 0.2}]}}])",
	  [](Entity e) {
		  const PhysicsDecompositionComponent& d = e.GetComponent<PhysicsDecompositionComponent>();
		  EXPECT_FALSE(d.ConvexBackendOverride);
		  EXPECT_EQ(d.ConvexVoxelResolution, 64000000u);
		  EXPECT_EQ(d.ConvexMaxHulls, 1000);
		  ASSERT_EQ(d.ConvexDetailRegions.size(), 1u);
		  ExpectNear(d.ConvexDetailRegions[0].HalfExtents, { 0.2f, 0.2f, 0.2f });
		  EXPECT_EQ(d.ConvexDetailRegions[0].ResolutionMultiplier, 2u);
	  } },
	{ "an audio member that does not convert costs only that member", R"([{Entity: 7, AudioComponent: {PlayOnAwake: true, VolumeMultiplier: loud, StartCommandID: -1}, AudioListenerComponent: ~}])",
	  [](Entity e) {
		  const AudioComponent& audio = e.GetComponent<AudioComponent>();
		  EXPECT_TRUE(audio.PlayOnAwake);
		  EXPECT_TRUE(audio.StopIfEntityDestroyed);
		  EXPECT_FLOAT_EQ(audio.VolumeMultiplier, 1.0f);
		  EXPECT_EQ(audio.StartCommandID.GetID(), 0u);
		  EXPECT_FALSE(e.GetComponent<AudioListenerComponent>().Active);
		  EXPECT_EQ(e.GetComponent<AudioListenerComponent>().ConeInnerAngleInRadians, 6.283185f);
	  } },
	{ "an empty rigid body", R"([{Entity: 7, RigidBodyComponent: {}, CharacterControllerComponent: ~}])",
	  [](Entity e) {
		  const RigidBodyComponent& body = e.GetComponent<RigidBodyComponent>();
		  EXPECT_EQ(body.BodyType, EBodyType::Static);
		  EXPECT_FLOAT_EQ(body.Mass, 1.0f);
		  EXPECT_FLOAT_EQ(body.AngularDrag, 0.05f);
		  EXPECT_FLOAT_EQ(body.MaxLinearVelocity, 500.0f);
		  EXPECT_EQ(body.LockedAxes, 0u);
		  EXPECT_FLOAT_EQ(e.GetComponent<CharacterControllerComponent>().SlopeLimitDeg, 0.0f);
	  } },
	{ "older rigid body and collider keys", R"([{Entity: 7, RigidBodyComponent: {BodyType: 1, IsKinematic: true, LockFlags: 9, IsTrigger: false}, BoxColliderComponent: {Offset: [0, 0, 0], Size: [2, 4, 6], HalfSize: [9, 9, 9], IsTrigger: true}, CapsuleColliderComponent: {Height: 3}}])",
	  [](Entity e) {
		  const RigidBodyComponent& body = e.GetComponent<RigidBodyComponent>();
		  EXPECT_EQ(body.BodyType, EBodyType::Kinematic);
		  EXPECT_EQ(body.LockedAxes, 9u);
		  EXPECT_TRUE(body.IsTrigger) << "a collider's older trigger flag goes to the rigid body";
		  ExpectNear(e.GetComponent<BoxColliderComponent>().HalfSize, { 1, 2, 3 });
		  EXPECT_FLOAT_EQ(e.GetComponent<CapsuleColliderComponent>().HalfHeight, 1.5f);
		  EXPECT_FLOAT_EQ(e.GetComponent<CapsuleColliderComponent>().Radius, 0.5f);
	  } },
	{ "a body type outside the three is refused", R"([{Entity: 7, RigidBody2DComponent: {BodyType: 7}}])",
	  [](Entity e) {
		  EXPECT_EQ(e.GetComponent<RigidBody2DComponent>().BodyType, RigidBody2DComponent::Type::Static);
		  EXPECT_FLOAT_EQ(e.GetComponent<RigidBody2DComponent>().LinearDrag, 0.01f);
	  },
	  "body type code 7" },
	{ "a collision detection code outside the three is refused", R"([{Entity: 7, RigidBodyComponent: {BodyType: 1, CollisionDetection: 3}}])",
	  [](Entity e) { EXPECT_EQ(e.GetComponent<RigidBodyComponent>().CollisionDetection, ECollisionDetectionType::Discrete); }, "collision detection code 3" },
	{ "a collision complexity outside the three is refused", R"([{Entity: 7, MeshColliderComponent: {CollisionComplexity: "\x03"}}])",
	  [](Entity e) { EXPECT_EQ(e.GetComponent<MeshColliderComponent>().CollisionComplexity, ECollisionComplexity::Default); }, "collision complexity code 3" },
	{ "compounded colliders without an id count as 0", R"([{Entity: 7, CompoundColliderComponent: {CompoundedColliderEntities: [{ID: 3}, {}, {ID: 5}]}}])",
	  [](Entity e) {
		  EXPECT_EQ(e.GetComponent<CompoundColliderComponent>().CompoundedColliderEntities, (std::vector<UUID>{ 3, 0, 5 }));
		  EXPECT_FALSE(e.GetComponent<CompoundColliderComponent>().IsImmutable);
	  } },
	{ "a mesh collider without its asset is rebuilt from the entity's mesh", R"([{Entity: 7, StaticMeshComponent: {AssetID: 502}, MeshColliderComponent: {ColliderHandle: 31337, CollisionComplexity: "\x02"}}])",
	  [](Entity e) {
		  const MeshColliderComponent& collider = e.GetComponent<MeshColliderComponent>();
		  EXPECT_NE(uint64_t(collider.ColliderHandle), 31337u);
		  Ref<MeshColliderAsset> asset = AssetManager::GetAsset<MeshColliderAsset>(collider.ColliderHandle);
		  ASSERT_TRUE(asset);
		  EXPECT_TRUE(Project::GetAssetManager()->IsMemoryAsset(collider.ColliderHandle));
		  EXPECT_EQ(uint64_t(asset->ColliderMesh), 502u);
		  EXPECT_EQ(asset->CollisionComplexity, ECollisionComplexity::UseSimpleAsComplex);
	  } },
	{ "an empty sphere collider takes the older fallbacks", R"([{Entity: 7, MujocoSphereColliderComponent: {}}])",
	  [](Entity e) {
		  const auto& s = e.GetComponent<MujocoSphereColliderComponent>();
		  EXPECT_FLOAT_EQ(s.Radius, 0.05f);
		  EXPECT_FLOAT_EQ(s.Density, 500.0f);
		  ExpectNear(s.Friction, { 1.0f, 0.1f, 0.01f });
		  EXPECT_EQ(s.Contype, 1);
		  EXPECT_EQ(s.Conaffinity, 1);
		  EXPECT_EQ(s.Condim, -1);
		  EXPECT_FALSE(e.HasComponent<MujocoJointComponent>());
	  } },
	{ "a capsule without half height and a box with unreadable half extents", R"([{Entity: 7, MujocoCapsuleColliderComponent: {Radius: 0.2}, MujocoBoxColliderComponent: {HalfExtents: big, Condim: 3}}])",
	  [](Entity e) {
		  EXPECT_FLOAT_EQ(e.GetComponent<MujocoCapsuleColliderComponent>().HalfHeight, 0.1f);
		  EXPECT_FLOAT_EQ(e.GetComponent<MujocoCapsuleColliderComponent>().Radius, 0.2f);
		  ExpectNear(e.GetComponent<MujocoBoxColliderComponent>().HalfExtents, { 0, 0, 0 });
		  EXPECT_EQ(e.GetComponent<MujocoBoxColliderComponent>().Condim, 3);
	  } },
	{ "geom and body ids", R"([{Entity: 7, MujocoGeomComponent: {ID: 4}, MujocoBodyComponent: {ID: 2}}])",
	  [](Entity e) {
		  EXPECT_EQ(e.GetComponent<MujocoGeomComponent>().ID, 4);
		  EXPECT_EQ(e.GetComponent<MujocoBodyComponent>().ID, 2);
	  } },
	{ "an empty joint map takes the reader's fallbacks", R"([{Entity: 7, MujocoJointComponent: {}}])",
	  [](Entity e) {
		  EXPECT_EQ(Joint(e).Type, MujocoJointComponent::JointType::Free);
		  ExpectNear(Joint(e).Axis, { 0, 1, 0 });
		  EXPECT_TRUE(Joint(e).Limited);
		  EXPECT_EQ(Joint(e).LimitMin, 0.0f);
		  EXPECT_EQ(Joint(e).LimitMax, 0.0f);
		  EXPECT_EQ(Joint(e).Damping, 0.0f);
		  EXPECT_EQ(Joint(e).Armature, 0.0f);
		  EXPECT_EQ(Joint(e).JointId, -1);
	  } },
	{ "a joint type is the code of one character", R"([{Entity: 7, MujocoJointComponent: {Type: "\x03", Limited: false, Damping: 2}}])",
	  [](Entity e) {
		  EXPECT_EQ(Joint(e).Type, MujocoJointComponent::JointType::Hinge);
		  EXPECT_FALSE(Joint(e).Limited);
		  EXPECT_EQ(Joint(e).Damping, 2.0f);
	  } },
	{ "the digit 3 is code 51, no joint type", R"([{Entity: 7, MujocoJointComponent: {Type: "3"}}])",
	  [](Entity e) { EXPECT_EQ(Joint(e).Type, MujocoJointComponent::JointType::Free); }, "MuJoCo joint type code 51" },
	{ "an equality type outside the four is refused", R"([{Entity: 7, MujocoEqualityComponent: {Type: "\x07"}}])",
	  [](Entity e) { EXPECT_EQ(Equality(e).Type, MujocoEqualityComponent::EqualityType::Weld); }, "MuJoCo equality type code 7" },
	{ "equality arrays take what the sequences reach", R"([{Entity: 7, MujocoEqualityComponent: {Type: "\x02", Joint2Entity: 9, PolyCoef: [2, 3], SolImp: 4, SolRef: [0.5, 2]}}])",
	  [](Entity e) {
		  EXPECT_EQ(Equality(e).Type, MujocoEqualityComponent::EqualityType::Joint);
		  EXPECT_EQ(uint64_t(Equality(e).Joint2Entity), 9u);
		  EXPECT_EQ(Equality(e).PolyCoef, (std::array<float, 5>{ 2, 3, 0, 0, 0 }));
		  EXPECT_EQ(Equality(e).SolImp, (std::array<float, 5>{ 0.9f, 0.95f, 0.001f, 0.5f, 2.0f }));
		  EXPECT_EQ(Equality(e).SolRef, (std::array<float, 2>{ 0.5f, 2.0f }));
		  EXPECT_TRUE(Equality(e).Active);
	  } },
	{ "equality coefficients past the fifth are ignored", R"([{Entity: 7, MujocoEqualityComponent: {PolyCoef: [1, 2, 3, 4, 5, 6, 7], RelPoseOrientation: [0, 0, 1, 0], Tendon1Name: t1}}])",
	  [](Entity e) {
		  EXPECT_EQ(Equality(e).PolyCoef, (std::array<float, 5>{ 1, 2, 3, 4, 5 }));
		  EXPECT_EQ(Equality(e).RelPoseOrientation, glm::quat(0, 0, 1, 0));
		  EXPECT_EQ(Equality(e).Tendon1Name, "t1");
	  } },
	{ "\"Dynamic\" on a collider gives a free joint with the new-joint defaults", R"([{Entity: 7, MujocoBoxColliderComponent: {Dynamic: true}}])",
	  [](Entity e) {
		  ASSERT_TRUE(e.HasComponent<MujocoBoxColliderComponent>());
		  EXPECT_EQ(Joint(e).Type, MujocoJointComponent::JointType::Free);
		  EXPECT_FALSE(Joint(e).Limited);
		  EXPECT_FLOAT_EQ(Joint(e).LimitMax, 3.14159f);
		  EXPECT_FLOAT_EQ(Joint(e).Damping, 1.0f);
		  EXPECT_FLOAT_EQ(Joint(e).Armature, 0.1f);
	  } },
	{ "\"Dynamic\" beside an explicit joint adds nothing", R"([{Entity: 7, MujocoSphereColliderComponent: {Dynamic: true}, MujocoCapsuleColliderComponent: {Dynamic: true}, MujocoJointComponent: {Type: "\x01"}}])",
	  [](Entity e) { EXPECT_EQ(Joint(e).Type, MujocoJointComponent::JointType::Ball); } },
	{ "two dynamic colliders share one free joint", R"([{Entity: 7, MujocoSphereColliderComponent: {Dynamic: true}, MujocoCapsuleColliderComponent: {Dynamic: true}}])",
	  [](Entity e) { EXPECT_EQ(Joint(e).Type, MujocoJointComponent::JointType::Free); } },
	{ "an older proxy of shape 3 is a box", R"([{Entity: 7, MujocoProxyComponent: {Shape: 3, Radius: 0.3, Density: 100}}])",
	  [](Entity e) {
		  ExpectNear(e.GetComponent<MujocoBoxColliderComponent>().HalfExtents, { 0, 0, 0 });
		  EXPECT_FLOAT_EQ(e.GetComponent<MujocoBoxColliderComponent>().Density, 100.0f);
	  } },
	{ "an older dynamic sphere proxy", R"([{Entity: 7, MujocoProxyComponent: {Shape: 1, Radius: 0.2, Dynamic: true}}])",
	  [](Entity e) {
		  EXPECT_FLOAT_EQ(e.GetComponent<MujocoSphereColliderComponent>().Radius, 0.2f);
		  EXPECT_EQ(Joint(e).Type, MujocoJointComponent::JointType::Free);
	  } },
	{ "a proxy beside a typed collider of its shape is skipped", R"([{Entity: 7, MujocoCapsuleColliderComponent: {Radius: 0.4}, MujocoProxyComponent: {Shape: 2, Radius: 0.2}}])",
	  [](Entity e) { EXPECT_FLOAT_EQ(e.GetComponent<MujocoCapsuleColliderComponent>().Radius, 0.4f); }, "'MujocoProxyComponent' is skipped" },
};

} // namespace

TEST_F(EntityReaderTest, SnippetsGiveTheirComponentValues)
{
	for (const Snippet& snippet : Snippets)
	{
		SCOPED_TRACE(snippet.Name);
		m_Scene = Ref<Scene>::Create("Snippet");
		Entity entity = ReadOne(snippet.Yaml);
		ASSERT_TRUE(entity);
		EXPECT_EQ(uint64_t(entity.GetUUID()), 7u);
		snippet.Check(entity);
		if (snippet.LoggedError)
		{
			EXPECT_NE(ReadCoreLog().find(snippet.LoggedError), std::string::npos);
		}
	}
}

} // namespace Vorna

namespace Vorna {

namespace {

struct DamagedList
{
	const char* Name;
	const char* Yaml;
	std::function<void(Scene&)> Check;
	const char* LoggedError;
};

Entity Find(Scene& scene, uint64_t id)
{
	Entity entity = scene.TryGetEntityWithUUID(id);
	EXPECT_TRUE(entity) << "entity " << id;
	return entity;
}

// Walking up from every entity ends at a root within as many steps as there are entities.
void ExpectNoLoops(Scene& scene)
{
	for (const auto& [id, entity] : scene.GetEntityMap())
	{
		Entity current = entity;
		for (size_t steps = 0; current && steps <= scene.GetEntityMap().size(); ++steps)
			current = current.GetParent();
		EXPECT_FALSE(current) << "entity " << uint64_t(id) << " is in a loop";
	}
}

// Damaged or hostile lists, one row per damage: each gives a logged error and a scene whose links
// are safe to walk.
const DamagedList DamagedLists[] = {
	{ "a component key given twice", R"([{Entity: 1, MetadataComponent: {Data: a}, MetadataComponent: {Data: b}}])",
	  [](Scene& scene) { EXPECT_EQ(Find(scene, 1).GetComponent<MetadataComponent>().Data, "a"); },
	  "holds the key 'MetadataComponent' more than once" },
	{ "two records with one UUID", R"([{Entity: 5, TagComponent: {Tag: A}}, {Entity: 5, TagComponent: {Tag: B}}])",
	  [](Scene& scene) {
		  ASSERT_EQ(scene.GetEntityMap().size(), 2u);
		  EXPECT_EQ(Find(scene, 5).Name(), "A");
		  Entity b = scene.TryGetEntityWithTag("B");
		  ASSERT_TRUE(b);
		  EXPECT_NE(uint64_t(b.GetUUID()), 5u);
		  EXPECT_NE(uint64_t(b.GetUUID()), 0u);
	  },
	  "Entity 5 is already in the scene" },
	{ "a UUID of 0", R"([{Entity: 0, TagComponent: {Tag: Z}}])",
	  [](Scene& scene) {
		  Entity z = scene.TryGetEntityWithTag("Z");
		  ASSERT_TRUE(z);
		  EXPECT_NE(uint64_t(z.GetUUID()), 0u);
		  EXPECT_FALSE(scene.TryGetEntityWithUUID(0));
	  },
	  "has the UUID 0" },
	{ "a parent that is not in the scene", R"([{Entity: 1, Parent: 99}])",
	  [](Scene& scene) { EXPECT_EQ(uint64_t(Find(scene, 1).GetParentUUID()), 0u); }, "names parent 99" },
	{ "children that are missing, repeated or under another parent",
	  R"([{Entity: 1, Children: [{Handle: 2}, {Handle: 2}, {Handle: 3}, {Handle: 42}]}, {Entity: 2, Parent: 1}, {Entity: 3, Parent: 2}])",
	  [](Scene& scene) {
		  EXPECT_EQ(Find(scene, 1).Children(), std::vector<UUID>{ 2 });
		  EXPECT_EQ(Find(scene, 2).Children(), std::vector<UUID>{ 3 });
	  },
	  "lists child 42, which is not in the scene" },
	{ "an entity that is its own parent", R"([{Entity: 1, Parent: 1, Children: [{Handle: 1}]}])",
	  [](Scene& scene) {
		  EXPECT_EQ(uint64_t(Find(scene, 1).GetParentUUID()), 0u);
		  EXPECT_TRUE(Find(scene, 1).Children().empty());
	  },
	  "names parent 1" },
	{ "a tile grid too large to hold", R"([{Entity: 1, TileRendererComponent: {StaticMesh: 0, Width: 100000, Height: 100000, MaterialCount: 4000000000}}])",
	  [](Scene& scene) {
		  const TileRendererComponent& tiles = Find(scene, 1).GetComponent<TileRendererComponent>();
		  EXPECT_TRUE(tiles.MaterialIDs.empty());
		  EXPECT_EQ(tiles.Materials.size(), 256u);
	  },
	  "a tile grid of 100000 x 100000" },
	{ "a loop of parents", R"([{Entity: 1, Parent: 3, Children: [{Handle: 2}]}, {Entity: 2, Parent: 1, Children: [{Handle: 3}]}, {Entity: 3, Parent: 2, Children: [{Handle: 1}]}])",
	  [](Scene& scene) {
		  ExpectNoLoops(scene);
		  EXPECT_EQ(scene.GetAllChildren(Find(scene, 1)).size() + scene.GetAllChildren(Find(scene, 2)).size() + scene.GetAllChildren(Find(scene, 3)).size(), 3u);
	  },
	  "is its own ancestor" },
};

} // namespace

TEST_F(EntityReaderTest, DamagedListsGiveAnErrorAndAUsableScene)
{
	for (const DamagedList& list : DamagedLists)
	{
		SCOPED_TRACE(list.Name);
		m_Scene = Ref<Scene>::Create("Damaged");
		EXPECT_NO_THROW(ReadEntities(list.Yaml));
		list.Check(GetScene());
		EXPECT_NE(ReadCoreLog().find(list.LoggedError), std::string::npos);
	}
}

TEST_F(EntityReaderTest, ProgressCountsTheRecords)
{
	SceneLoadProgress progress;
	ReadEntities(R"([{Entity: 1}, {Entity: 2, Parent: 1}, {Entity: 3}])", &progress);
	EXPECT_EQ(progress.EntitiesTotal, 3u);
	EXPECT_EQ(progress.EntitiesLoaded, 3u);
	EXPECT_EQ(Find(GetScene(), 1).Children(), std::vector<UUID>{ 2 });

	SceneLoadProgress empty;
	ReadEntities("[]", &empty);
	ReadEntities("~", &empty);
	EXPECT_EQ(empty.EntitiesTotal, 0u);
	EXPECT_EQ(GetScene().GetEntityMap().size(), 3u);
}

// A record that cannot be read ends the read; the records before it stay, with links that name
// only what was read.
TEST_F(EntityReaderTest, AFailedRecordEndsTheReadAndKeepsWhatWasRead)
{
	SceneLoadProgress progress;
	EXPECT_THROW(ReadEntities(R"([{Entity: 1, Children: [{Handle: 2}]}, {TagComponent: {Tag: X}}, {Entity: 2}])", &progress), YAML::Exception);
	EXPECT_EQ(progress.EntitiesTotal, 3u);
	EXPECT_EQ(progress.EntitiesLoaded, 1u);
	ASSERT_EQ(GetScene().GetEntityMap().size(), 1u);
	EXPECT_TRUE(Find(GetScene(), 1).Children().empty());

	// The record that fails keeps what was read of it, its links checked as well.
	EXPECT_THROW(ReadEntities(R"([{Entity: 5, Parent: 5, Children: [{Handle: 5}], MujocoGeomComponent: {ID: x}}])"), YAML::Exception);
	EXPECT_EQ(uint64_t(Find(GetScene(), 5).GetParentUUID()), 0u);
	EXPECT_TRUE(Find(GetScene(), 5).Children().empty());

	EXPECT_THROW(ReadEntities(R"({Entity: 1})"), YAML::Exception);
	EXPECT_THROW(ReadEntities(R"([{Entity: 8, TransformComponent: {Position: [1, 2, 3]}}])"), YAML::Exception);
	EXPECT_THROW(ReadEntities(R"([{Entity: 9, MujocoGeomComponent: {}}])"), YAML::Exception);
}

TEST_F(EntityReaderTest, AssetReferencesAreCheckedAndUnresolvedOnesKept)
{
	Ref<MotionGraphAsset> notAScene = AddAsset<MotionGraphAsset>();
	ReadEntities(fmt::format(R"([{{Entity: 1, MujocoSceneComponent: {{MujocoScene: 0}}}},
	                             {{Entity: 2, MujocoSceneComponent: {{MujocoScene: 1234}}}},
	                             {{Entity: 3, MujocoSceneComponent: {{MujocoScene: {}}}}}])",
	                         uint64_t(notAScene->Handle)));

	auto handleOf = [this](uint64_t id) { return uint64_t(Find(GetScene(), id).GetComponent<MujocoSceneComponent>().MujocoScene); };
	EXPECT_EQ(handleOf(1), 0u);
	EXPECT_EQ(handleOf(2), 1234u) << "a reference to an asset not installed yet survives the load";
	EXPECT_EQ(handleOf(3), 0u);

	const std::string log = ReadCoreLog();
	EXPECT_EQ(CountOccurrences(log, "Missing asset"), 1u);
	EXPECT_NE(log.find("Missing asset 1234 [MujocoScene] at "), std::string::npos);
	EXPECT_NE(log.find(fmt::format("Asset {} is not of expected type MujocoScene. Called from: ", uint64_t(notAScene->Handle))), std::string::npos);
	EXPECT_NE(ReadEditorAppLog().find("handle is invalid: 1234"), std::string::npos);
	for (uint64_t id : { 1, 2, 3 })
		EXPECT_FALSE(Find(GetScene(), id).GetComponent<MujocoSceneComponent>().Instance);
}

} // namespace Vorna

namespace Vorna {

namespace {

constexpr uint32_t SpeedInput = 10;
constexpr uint32_t StepsInput = 11;
constexpr uint32_t TargetInput = 12;

Value MakeVec3(float x, float y, float z)
{
	Value vector = Value::CreateObject("vec<3,float,0>");
	vector.AddMember("x", x);
	vector.AddMember("y", y);
	vector.AddMember("z", z);
	return vector;
}

} // namespace

// Robot controllers are read after every record, once the MuJoCo scene roots of the list have
// their compiled instances, so a controller above its robot in the list still gets its graph.
TEST_F(EntityReaderTest, RobotControllersBindToTheInstancesBuiltAfterTheList)
{
	Ref<MujocoSceneAsset> arm = AddMujocoAsset("arm");
	Entity existing = GetScene().InstantiateMujocoScene(arm);
	const Ref<MujocoSceneInstance> existingInstance = existing.GetComponent<MujocoSceneComponent>().Instance;

	Ref<MotionGraphAsset> graph = AddAsset<MotionGraphAsset>();
	auto prototype = Ref<MotionGraph::Prototype>::Create();
	prototype->SetInput(SpeedInput, 1.5f);
	prototype->SetInput(StepsInput, int32_t(3));
	prototype->SetInput(TargetInput, MakeVec3(0, 0, 0));
	graph->SetPrototype(prototype);

	ReadEntities(fmt::format(R"(
- Entity: 1
  Children: [{{Handle: 2}}]
  RobotControllerComponent:
    MotionGraph: {}
    GraphInputs: {{{}: 2.5, {}: many, {}: [1, 2, 3], 99: 1}}
    Policies:
      - {{Id: 4, Name: walk, DescriptorPath: policies/walk.json, Active: true, Priority: 2, DrivenJoints: [shoulder, elbow]}}
      - {{Name: [x], DescriptorPath: ../../etc/passwd}}
- Entity: 2
  Parent: 1
  MujocoSceneComponent: {{MujocoScene: {}}}
)",
	                         uint64_t(graph->Handle), SpeedInput, StepsInput, TargetInput, uint64_t(arm->Handle)));

	EXPECT_EQ(existing.GetComponent<MujocoSceneComponent>().Instance, existingInstance) << "roots that had an instance keep it";
	const Ref<MujocoSceneInstance> robot = Find(GetScene(), 2).GetComponent<MujocoSceneComponent>().Instance;
	ASSERT_TRUE(robot && robot->IsCompiled());

	const RobotControllerComponent& controller = Find(GetScene(), 1).GetComponent<RobotControllerComponent>();
	EXPECT_EQ(uint64_t(controller.MotionGraph), uint64_t(graph->Handle));
	ASSERT_TRUE(controller.MotionGraphInstance);
	EXPECT_EQ(uint64_t(controller.MotionGraphInstance->GetModelHandle()), uint64_t(arm->Handle));

	const MotionGraph::GraphInputs& inputs = controller.MotionGraphInstance->GetInputs();
	EXPECT_EQ(inputs.at(SpeedInput), Value(2.5f));
	EXPECT_EQ(inputs.at(StepsInput), Value(int32_t(3))) << "an input whose value does not convert keeps its value";
	EXPECT_EQ(inputs.at(TargetInput), MakeVec3(1, 2, 3));
	const std::string appLog = ReadEditorAppLog();
	EXPECT_NE(appLog.find("Input with id 99 was not found"), std::string::npos);
	EXPECT_NE(appLog.find(fmt::format("Input with id {}: ", StepsInput)), std::string::npos);

	// The inputs are saved in the form they are read back in.
	YAML::Emitter out;
	out << YAML::BeginSeq;
	SceneSerializer::SerializeEntity(out, Find(GetScene(), 1), m_Scene);
	out << YAML::EndSeq;
	const YAML::Node written = YAML::Load(out.c_str())[0]["RobotControllerComponent"]["GraphInputs"];
	EXPECT_EQ(written[std::to_string(SpeedInput)].Scalar(), "2.5");
	EXPECT_EQ(written[std::to_string(StepsInput)].Scalar(), "3");
	EXPECT_EQ(written[std::to_string(TargetInput)].size(), 3u);

	ASSERT_EQ(controller.Policies.size(), 2u);
	const PolicySlot walk{ 4, "walk", "policies/walk.json", true, 2, { "shoulder", "elbow" }, true };
	EXPECT_EQ(controller.Policies[0], walk);
	const PolicySlot fallbacks{ 0, "", "", false, 0, {}, true };
	EXPECT_EQ(controller.Policies[1], fallbacks) << "a descriptor outside the project is refused";
	EXPECT_NE(ReadCoreLog().find("the descriptor path '../../etc/passwd' of policy 0 lies outside the project folder"), std::string::npos);
}

} // namespace Vorna
