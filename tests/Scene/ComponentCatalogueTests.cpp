#include "Vorna/Animation/AnimationGraph/AnimationGraph.h"
#include "Vorna/Scene/AnimationComponents.h"
#include "Vorna/Scene/AudioComponents.h"
#include "Vorna/Scene/CameraComponent.h"
#include "Vorna/Scene/LightComponents.h"
#include "Vorna/Scene/MeshComponents.h"
#include "Vorna/Scene/MujocoComponents.h"
#include "Vorna/Scene/Renderer2DComponents.h"
#include "Vorna/Scene/ScriptComponent.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <type_traits>
#include <vector>

namespace Vorna {

namespace {

// Every value as text, so one table can hold fields of every type and read like the catalogue.
std::string Text(bool value) { return value ? "true" : "false"; }
std::string Text(float value) { return fmt::format("{}", value); }
std::string Text(const std::string& value) { return "'" + value + "'"; }
std::string Text(UUID value) { return fmt::format("{}", uint64_t(value)); }
std::string Text(const glm::vec2& v) { return fmt::format("({}, {})", v.x, v.y); }
std::string Text(const glm::vec3& v) { return fmt::format("({}, {}, {})", v.x, v.y, v.z); }
std::string Text(const glm::vec4& v) { return fmt::format("({}, {}, {}, {})", v.x, v.y, v.z, v.w); }
std::string Text(const glm::quat& q) { return fmt::format("w{} x{} y{} z{}", q.w, q.x, q.y, q.z); }

template<typename T>
    requires std::is_integral_v<T> || std::is_enum_v<T>
std::string Text(T value)
{
	if constexpr (std::is_enum_v<T>)
		return fmt::format("{}", int64_t(std::underlying_type_t<T>(value)));
	else
		return fmt::format("{}", value);
}

template<typename T, size_t N>
std::string Text(const std::array<T, N>& values)
{
	return fmt::format("[{}]", fmt::join(values, ", "));
}

template<typename T>
std::string Text(const std::vector<T>& values)
{
	return fmt::format("{} entries", values.size());
}

std::string Text(const glm::mat4& m)
{
	return m == glm::mat4(1.0f) ? "identity" : "not identity";
}

struct DefaultCase
{
	std::string Field;
	std::string Actual;
	std::string Expected;
};

#define FIELD(Component, member, expected) DefaultCase{ #Component "." #member, Text(Component{}.member), expected }

} // namespace

// The defaults of every render, MuJoCo and behaviour component, as the catalogue gives them. A
// missing default, a wrong unit (degrees for radians) or a slipped literal shows as one row.
TEST(ComponentCatalogueTest, NewComponentsHaveTheCatalogueDefaults)
{
	const CameraComponent camera;
	const SubmeshComponent submesh;
	const StaticMeshComponent staticMesh;
	const TileRendererComponent tile;

	const DefaultCase cases[] = {
		FIELD(MeshComponent, Mesh, "0"),
		FIELD(SubmeshComponent, Mesh, "0"),
		{ "SubmeshComponent.MaterialTable slots", Text(submesh.MaterialTable->GetMaterialCount()), "1" },
		{ "SubmeshComponent.MaterialTable materials", Text(submesh.MaterialTable->GetMaterials().size()), "0" },
		FIELD(SubmeshComponent, BoneEntityIds, "0 entries"),
		FIELD(SubmeshComponent, SubmeshIndex, "0"),
		FIELD(SubmeshComponent, Visible, "true"),
		FIELD(StaticMeshComponent, StaticMesh, "0"),
		{ "StaticMeshComponent.MaterialTable slots", Text(staticMesh.MaterialTable->GetMaterialCount()), "1" },
		{ "StaticMeshComponent.MaterialTable materials", Text(staticMesh.MaterialTable->GetMaterials().size()), "0" },
		FIELD(StaticMeshComponent, Visible, "true"),

		FIELD(CameraComponent, ProjectionType, "0"),
		FIELD(CameraComponent, Primary, "true"),
		{ "CameraComponent.Camera.ProjectionType", Text(camera.Camera.GetProjectionType()), "0" },
		{ "CameraComponent.Camera.PerspectiveFOV", Text(camera.Camera.GetPerspectiveVerticalFOV()), "45" },
		{ "CameraComponent.Camera.PerspectiveNear", Text(camera.Camera.GetPerspectiveNearClip()), "0.1" },
		{ "CameraComponent.Camera.PerspectiveFar", Text(camera.Camera.GetPerspectiveFarClip()), "1000" },
		{ "CameraComponent.Camera.OrthographicSize", Text(camera.Camera.GetOrthographicSize()), "10" },
		{ "CameraComponent.Camera.OrthographicNear", Text(camera.Camera.GetOrthographicNearClip()), "0.1" },
		{ "CameraComponent.Camera.OrthographicFar", Text(camera.Camera.GetOrthographicFarClip()), "1000" },
		{ "CameraComponent.Camera.Exposure", Text(camera.Camera.GetExposure()), "0.8" },
		{ "CameraComponent.Camera.ProjectionMatrix", Text(camera.Camera.GetProjectionMatrix()), "identity" },
		{ "CameraComponent.Camera.UnReversedProjectionMatrix", Text(camera.Camera.GetUnReversedProjectionMatrix()), "identity" },

		FIELD(DirectionalLightComponent, Radiance, "(1, 1, 1)"),
		FIELD(DirectionalLightComponent, Intensity, "1"),
		FIELD(DirectionalLightComponent, CastShadows, "true"),
		FIELD(DirectionalLightComponent, SoftShadows, "true"),
		FIELD(DirectionalLightComponent, LightSize, "0.5"),
		FIELD(DirectionalLightComponent, ShadowAmount, "1"),
		FIELD(PointLightComponent, Radiance, "(1, 1, 1)"),
		FIELD(PointLightComponent, Intensity, "1"),
		FIELD(PointLightComponent, LightSize, "0.05"),
		FIELD(PointLightComponent, MinRadius, "1"),
		FIELD(PointLightComponent, Radius, "10"),
		FIELD(PointLightComponent, CastShadows, "false"),
		FIELD(PointLightComponent, SoftShadows, "false"),
		FIELD(PointLightComponent, Falloff, "1"),
		FIELD(SpotLightComponent, Radiance, "(1, 1, 1)"),
		FIELD(SpotLightComponent, Intensity, "1"),
		FIELD(SpotLightComponent, Range, "10"),
		FIELD(SpotLightComponent, Angle, "60"),
		FIELD(SpotLightComponent, AngleAttenuation, "5"),
		FIELD(SpotLightComponent, CastsShadows, "false"),
		FIELD(SpotLightComponent, SoftShadows, "false"),
		FIELD(SpotLightComponent, Falloff, "1"),
		FIELD(AreaLightComponent, Radiance, "(1, 1, 1)"),
		FIELD(AreaLightComponent, Intensity, "5"),
		FIELD(AreaLightComponent, Shape, "0"),
		FIELD(AreaLightComponent, Width, "1"),
		FIELD(AreaLightComponent, Height, "1"),
		FIELD(AreaLightComponent, Radius, "0.1"),
		FIELD(AreaLightComponent, Length, "1"),
		FIELD(AreaLightComponent, TwoSided, "false"),
		FIELD(SkyLightComponent, EnvironmentMap, "0"),
		FIELD(SkyLightComponent, Intensity, "1"),
		FIELD(SkyLightComponent, Lod, "0"),
		FIELD(SkyLightComponent, Rotation, "0"),
		FIELD(SkyLightComponent, DynamicSky, "true"),
		FIELD(SkyLightComponent, TurbidityAzimuthInclination, "(2, 0, 0)"),

		FIELD(SpriteRendererComponent, Color, "(1, 1, 1, 1)"),
		FIELD(SpriteRendererComponent, Texture, "0"),
		FIELD(SpriteRendererComponent, TilingFactor, "1"),
		FIELD(SpriteRendererComponent, UVStart, "(0, 0)"),
		FIELD(SpriteRendererComponent, UVEnd, "(1, 1)"),
		FIELD(SpriteRendererComponent, ScreenSpace, "false"),
		FIELD(TileRendererComponent, StaticMesh, "0"),
		FIELD(TileRendererComponent, Width, "128"),
		FIELD(TileRendererComponent, Height, "128"),
		FIELD(TileRendererComponent, Materials, "1 entries"),
		{ "TileRendererComponent.Materials[0] slots", Text(tile.Materials.at(0)->GetMaterialCount()), "1" },
		FIELD(TileRendererComponent, MaterialIDs, "1 entries"),
		{ "TileRendererComponent.MaterialIDs[0]", Text(tile.MaterialIDs.at(0)), "1" },
		FIELD(TextComponent, TextString, "''"),
		FIELD(TextComponent, TextHash, "0"),
		FIELD(TextComponent, FontHandle, "0"),
		FIELD(TextComponent, Color, "(1, 1, 1, 1)"),
		FIELD(TextComponent, LineSpacing, "0"),
		FIELD(TextComponent, Kerning, "0"),
		FIELD(TextComponent, MaxWidth, "10"),
		FIELD(TextComponent, ScreenSpace, "false"),
		FIELD(TextComponent, DropShadow, "false"),
		FIELD(TextComponent, ShadowDistance, "0"),
		FIELD(TextComponent, ShadowColor, "(0, 0, 0, 1)"),

		FIELD(MujocoSceneComponent, MujocoScene, "0"),
		{ "MujocoSceneComponent.Instance", Text(MujocoSceneComponent{}.Instance == nullptr), "true" },
		FIELD(MujocoBodyComponent, ID, "0"),
		FIELD(MujocoGeomComponent, ID, "0"),
		FIELD(MujocoGeomComponent, Type, "0"),
		FIELD(MujocoBoxColliderComponent, Density, "500"),
		FIELD(MujocoBoxColliderComponent, HalfExtents, "(0, 0, 0)"),
		FIELD(MujocoBoxColliderComponent, Friction, "(1, 0.1, 0.01)"),
		FIELD(MujocoBoxColliderComponent, Contype, "1"),
		FIELD(MujocoBoxColliderComponent, Conaffinity, "1"),
		FIELD(MujocoBoxColliderComponent, Condim, "-1"),
		FIELD(MujocoBoxColliderComponent, ProxyBodyId, "-1"),
		FIELD(MujocoBoxColliderComponent, ProxyGeomId, "-1"),
		FIELD(MujocoSphereColliderComponent, Density, "500"),
		FIELD(MujocoSphereColliderComponent, Radius, "0.5"),
		FIELD(MujocoSphereColliderComponent, Friction, "(1, 0.1, 0.01)"),
		FIELD(MujocoSphereColliderComponent, Contype, "1"),
		FIELD(MujocoSphereColliderComponent, Conaffinity, "1"),
		FIELD(MujocoSphereColliderComponent, Condim, "-1"),
		FIELD(MujocoSphereColliderComponent, ProxyBodyId, "-1"),
		FIELD(MujocoSphereColliderComponent, ProxyGeomId, "-1"),
		FIELD(MujocoCapsuleColliderComponent, Density, "500"),
		FIELD(MujocoCapsuleColliderComponent, Radius, "0.5"),
		FIELD(MujocoCapsuleColliderComponent, HalfHeight, "0.5"),
		FIELD(MujocoCapsuleColliderComponent, Friction, "(1, 0.1, 0.01)"),
		FIELD(MujocoCapsuleColliderComponent, Contype, "1"),
		FIELD(MujocoCapsuleColliderComponent, Conaffinity, "1"),
		FIELD(MujocoCapsuleColliderComponent, Condim, "-1"),
		FIELD(MujocoCapsuleColliderComponent, ProxyBodyId, "-1"),
		FIELD(MujocoCapsuleColliderComponent, ProxyGeomId, "-1"),
		FIELD(MujocoCylinderColliderComponent, Density, "500"),
		FIELD(MujocoCylinderColliderComponent, Radius, "0.5"),
		FIELD(MujocoCylinderColliderComponent, HalfHeight, "0.5"),
		FIELD(MujocoCylinderColliderComponent, Friction, "(1, 0.1, 0.01)"),
		FIELD(MujocoCylinderColliderComponent, Contype, "1"),
		FIELD(MujocoCylinderColliderComponent, Conaffinity, "1"),
		FIELD(MujocoCylinderColliderComponent, Condim, "-1"),
		FIELD(MujocoCylinderColliderComponent, ProxyBodyId, "-1"),
		FIELD(MujocoCylinderColliderComponent, ProxyGeomId, "-1"),
		FIELD(MujocoMeshColliderComponent, StaticMesh, "0"),
		FIELD(MujocoMeshColliderComponent, ConvexHullAsset, "0"),
		FIELD(MujocoMeshColliderComponent, Density, "500"),
		FIELD(MujocoMeshColliderComponent, Friction, "(1, 0.1, 0.01)"),
		FIELD(MujocoMeshColliderComponent, Contype, "1"),
		FIELD(MujocoMeshColliderComponent, Conaffinity, "1"),
		FIELD(MujocoMeshColliderComponent, Condim, "-1"),
		FIELD(MujocoMeshColliderComponent, ProxyBodyId, "-1"),
		FIELD(MujocoMeshColliderComponent, ProxyGeomId, "-1"),
		FIELD(PhysicsDecompositionComponent, ConvexBackendOverride, "false"),
		FIELD(PhysicsDecompositionComponent, ConvexBackend, "1"),
		FIELD(PhysicsDecompositionComponent, ConvexMaxHulls, "-1"),
		FIELD(PhysicsDecompositionComponent, ConvexMaxVerticesPerHull, "256"),
		FIELD(PhysicsDecompositionComponent, ConvexPadding, "0.001"),
		FIELD(PhysicsDecompositionComponent, ConvexMinOccupancy, "0.0001"),
		FIELD(PhysicsDecompositionComponent, ConvexAutoSubdivisions, "1"),
		FIELD(PhysicsDecompositionComponent, ConvexDetailRegions, "0 entries"),
		FIELD(PhysicsDecompositionComponent, ConvexThreshold, "0.05"),
		FIELD(PhysicsDecompositionComponent, ConvexVoxelResolution, "400000"),
		FIELD(PhysicsDecompositionComponent, RebakeRequested, "false"),
		FIELD(PhysicsDecompositionComponent, RebakeDetailRegionsRequested, "false"),
		FIELD(PhysicsDecompositionComponent, CacheOutOfDate, "false"),
		FIELD(Decomposition::DetailRegion, Center, "(0, 0, 0)"),
		FIELD(Decomposition::DetailRegion, HalfExtents, "(0.05, 0.05, 0.05)"),
		FIELD(Decomposition::DetailRegion, Rotation, "(0, 0, 0)"),
		FIELD(Decomposition::DetailRegion, ResolutionMultiplier, "2"),
		FIELD(MujocoJointComponent, Type, "3"),
		FIELD(MujocoJointComponent, Position, "(0, 0, 0)"),
		FIELD(MujocoJointComponent, Axis, "(0, 1, 0)"),
		FIELD(MujocoJointComponent, Limited, "false"),
		FIELD(MujocoJointComponent, LimitMin, "-3.14159"),
		FIELD(MujocoJointComponent, LimitMax, "3.14159"),
		FIELD(MujocoJointComponent, Stiffness, "0"),
		FIELD(MujocoJointComponent, Damping, "1"),
		FIELD(MujocoJointComponent, Armature, "0.1"),
		FIELD(MujocoJointComponent, JointId, "-1"),
		FIELD(MujocoEqualityComponent, Type, "1"),
		FIELD(MujocoEqualityComponent, Active, "true"),
		FIELD(MujocoEqualityComponent, Body2Entity, "0"),
		FIELD(MujocoEqualityComponent, Anchor, "(0, 0, 0)"),
		FIELD(MujocoEqualityComponent, RelPosePosition, "(0, 0, 0)"),
		FIELD(MujocoEqualityComponent, RelPoseOrientation, "w1 x0 y0 z0"),
		FIELD(MujocoEqualityComponent, TorqueScale, "1"),
		FIELD(MujocoEqualityComponent, Joint2Entity, "0"),
		FIELD(MujocoEqualityComponent, PolyCoef, "[0, 1, 0, 0, 0]"),
		FIELD(MujocoEqualityComponent, Tendon1Name, "''"),
		FIELD(MujocoEqualityComponent, Tendon2Name, "''"),
		FIELD(MujocoEqualityComponent, SolRef, "[0.02, 1]"),
		FIELD(MujocoEqualityComponent, SolImp, "[0.9, 0.95, 0.001, 0.5, 2]"),

		FIELD(ScriptComponent, ScriptID, "0"),
		{ "ScriptComponent.ManagedInstance", Text(ScriptComponent{}.ManagedInstance.IsValid()), "false" },
		FIELD(ScriptComponent, FieldIDs, "0 entries"),
		FIELD(ScriptComponent, IsRuntimeInitialized, "false"),
		FIELD(ScriptComponent, PendingFieldsYaml, "''"),
		FIELD(AnimationComponent, AnimationGraph, "0"),
		FIELD(AnimationComponent, BoneEntityIds, "0 entries"),
		{ "AnimationComponent.RootBoneTransform", Text(AnimationComponent{}.RootBoneTransform == glm::mat3(0.0f)), "true" },
		{ "AnimationComponent.AnimationGraphInstance", Text(AnimationComponent{}.AnimationGraphInstance == nullptr), "true" },
		FIELD(RobotControllerComponent, MotionGraph, "0"),
		{ "RobotControllerComponent.MotionGraphInstance", Text(RobotControllerComponent{}.MotionGraphInstance == nullptr), "true" },
		FIELD(RobotControllerComponent, Policies, "0 entries"),
		FIELD(AudioComponent, StartEvent, "''"),
		{ "AudioComponent.StartCommandID", Text(AudioComponent{}.StartCommandID.GetID()), "0" },
		FIELD(AudioComponent, PlayOnAwake, "false"),
		FIELD(AudioComponent, StopIfEntityDestroyed, "true"),
		FIELD(AudioComponent, VolumeMultiplier, "1"),
		FIELD(AudioComponent, PitchMultiplier, "1"),
		FIELD(AudioComponent, AutoDestroy, "false"),
		FIELD(AudioListenerComponent, Active, "false"),
		FIELD(AudioListenerComponent, ConeInnerAngleInRadians, "6.2831855"),
		FIELD(AudioListenerComponent, ConeOuterAngleInRadians, "6.2831855"),
		FIELD(AudioListenerComponent, ConeOuterGain, "0"),
	};

	for (const DefaultCase& c : cases)
		EXPECT_EQ(c.Actual, c.Expected) << c.Field;
}

TEST(ComponentCatalogueTest, NewMeshTagsHoldDifferentRandomMeshEntities)
{
	const MeshTagComponent first, second;
	EXPECT_NE(uint64_t(first.MeshEntity), 0u);
	EXPECT_NE(uint64_t(first.MeshEntity), uint64_t(second.MeshEntity));
}

// Two entities must never share one material table: an override on the copy would repaint the
// original.
TEST(ComponentCatalogueTest, CopiedMeshComponentsGetTheirOwnMaterialTable)
{
	SubmeshComponent original;
	original.MaterialTable->SetMaterial(2, UUID(77));

	SubmeshComponent copy = original;
	EXPECT_NE(copy.MaterialTable.Table.Raw(), original.MaterialTable.Table.Raw());
	EXPECT_EQ(copy.MaterialTable->GetMaterialCount(), 3u);
	EXPECT_EQ(uint64_t(copy.MaterialTable->GetMaterial(2)), 77u);

	copy.MaterialTable->SetMaterial(0, UUID(5));
	EXPECT_FALSE(original.MaterialTable->HasMaterial(0));

	StaticMeshComponent assigned;
	StaticMeshComponent source;
	source.MaterialTable->SetMaterial(0, UUID(9));
	assigned = source;
	EXPECT_NE(assigned.MaterialTable.Table.Raw(), source.MaterialTable.Table.Raw());
	EXPECT_EQ(uint64_t(assigned.MaterialTable->GetMaterial(0)), 9u);
}

} // namespace Vorna
