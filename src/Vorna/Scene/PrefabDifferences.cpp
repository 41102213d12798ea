// Comparing an instance with its prefab, component type by component type. A component differs
// when a value its scene-file record keeps differs; what only lives at run time (compiled ids,
// graph and script objects, caches) never makes an instance differ from its prefab.

#include "Vorna/Scene/PrefabDifferences.h"

#include "Vorna/Renderer/MaterialTable.h"
#include "Vorna/Scene/ComponentStableName.h"
#include "Vorna/Scene/Prefab.h"
#include "Vorna/Scene/Scene.h"

#include <glm/gtc/quaternion.hpp>

#include <array>
#include <cmath>
#include <span>

namespace Vorna {

namespace {

// Positions, rotations and scales that went through editing or a file round trip.
constexpr float Tolerance = 0.0001f;

// NaN is never within tolerance.
bool Near(float a, float b)
{
	return std::abs(a - b) < Tolerance;
}

template<glm::length_t N>
bool Near(const glm::vec<N, float>& a, const glm::vec<N, float>& b)
{
	for (glm::length_t i = 0; i < N; ++i)
	{
		if (!Near(a[i], b[i]))
			return false;
	}
	return true;
}

// Component by component: q and -q, the same rotation, differ.
bool Near(const glm::quat& a, const glm::quat& b)
{
	return Near(a.w, b.w) && Near(a.x, b.x) && Near(a.y, b.y) && Near(a.z, b.z);
}

template<size_t N>
bool Near(const std::array<float, N>& a, const std::array<float, N>& b)
{
	for (size_t i = 0; i < N; ++i)
	{
		if (!Near(a[i], b[i]))
			return false;
	}
	return true;
}

bool SameValues(const TagComponent& a, const TagComponent& b) { return a.Tag == b.Tag; }
bool SameValues(const DomainComponent& a, const DomainComponent& b) { return a.Domain == b.Domain; }
bool SameValues(const TransformComponent& a, const TransformComponent& b)
{
	return Near(a.Translation, b.Translation) && Near(a.GetRotation(), b.GetRotation()) && Near(a.Scale, b.Scale);
}
bool SameValues(const MetadataComponent& a, const MetadataComponent& b) { return a.Data == b.Data; }
bool SameValues(const MeshComponent& a, const MeshComponent& b) { return a.Mesh == b.Mesh; }
bool SameValues(const MeshTagComponent& a, const MeshTagComponent& b) { return a.MeshEntity == b.MeshEntity; }
bool SameValues(const SubmeshComponent& a, const SubmeshComponent& b)
{
	return a.Mesh == b.Mesh && a.SubmeshIndex == b.SubmeshIndex && a.Visible == b.Visible && AreEqual(a.MaterialTable, b.MaterialTable);
}
bool SameValues(const StaticMeshComponent& a, const StaticMeshComponent& b)
{
	return a.StaticMesh == b.StaticMesh && a.Visible == b.Visible && AreEqual(a.MaterialTable, b.MaterialTable);
}
bool SameValues(const AnimationComponent& a, const AnimationComponent& b) { return a.AnimationGraph == b.AnimationGraph; }
bool SameValues(const RobotControllerComponent& a, const RobotControllerComponent& b)
{
	return a.MotionGraph == b.MotionGraph && a.Policies == b.Policies;
}
// Field values live in the scene's script storage and are pushed with every update.
bool SameValues(const ScriptComponent& a, const ScriptComponent& b) { return a.ScriptID == b.ScriptID; }
bool SameValues(const CameraComponent& a, const CameraComponent& b)
{
	const SceneCamera& x = a.Camera;
	const SceneCamera& y = b.Camera;
	return a.Primary == b.Primary && x.GetProjectionType() == y.GetProjectionType() && x.GetPerspectiveVerticalFOV() == y.GetPerspectiveVerticalFOV()
	       && x.GetPerspectiveNearClip() == y.GetPerspectiveNearClip() && x.GetPerspectiveFarClip() == y.GetPerspectiveFarClip()
	       && x.GetOrthographicSize() == y.GetOrthographicSize() && x.GetOrthographicNearClip() == y.GetOrthographicNearClip()
	       && x.GetOrthographicFarClip() == y.GetOrthographicFarClip();
}
bool SameValues(const SpriteRendererComponent& a, const SpriteRendererComponent& b)
{
	return a.Color == b.Color && a.Texture == b.Texture && a.TilingFactor == b.TilingFactor && a.UVStart == b.UVStart && a.UVEnd == b.UVEnd
	       && a.ScreenSpace == b.ScreenSpace;
}
bool SameValues(const TileRendererComponent& a, const TileRendererComponent& b)
{
	if (a.StaticMesh != b.StaticMesh || a.Width != b.Width || a.Height != b.Height || a.Materials.size() != b.Materials.size())
		return false;
	for (size_t i = 0; i < a.Materials.size(); ++i)
	{
		if (!AreEqual(a.Materials[i], b.Materials[i]))
			return false;
	}
	return true;
}
bool SameValues(const TextComponent& a, const TextComponent& b)
{
	return a.TextString == b.TextString && a.FontHandle == b.FontHandle && Near(a.Color, b.Color) && a.LineSpacing == b.LineSpacing
	       && a.Kerning == b.Kerning && a.MaxWidth == b.MaxWidth && a.ScreenSpace == b.ScreenSpace && a.DropShadow == b.DropShadow
	       && a.ShadowDistance == b.ShadowDistance && Near(a.ShadowColor, b.ShadowColor);
}
bool SameValues(const RigidBody2DComponent& a, const RigidBody2DComponent& b)
{
	return a.BodyType == b.BodyType && a.FixedRotation == b.FixedRotation && a.Mass == b.Mass && a.LinearDrag == b.LinearDrag
	       && a.AngularDrag == b.AngularDrag && a.GravityScale == b.GravityScale && a.IsBullet == b.IsBullet;
}
bool SameValues(const BoxCollider2DComponent& a, const BoxCollider2DComponent& b)
{
	return Near(a.Offset, b.Offset) && Near(a.Size, b.Size) && a.Density == b.Density && a.Friction == b.Friction;
}
bool SameValues(const CircleCollider2DComponent& a, const CircleCollider2DComponent& b)
{
	return Near(a.Offset, b.Offset) && Near(a.Radius, b.Radius) && a.Density == b.Density && a.Friction == b.Friction;
}
bool SameValues(const CompoundColliderComponent& a, const CompoundColliderComponent& b)
{
	return a.IncludeStaticChildColliders == b.IncludeStaticChildColliders && a.IsImmutable == b.IsImmutable
	       && a.CompoundedColliderEntities == b.CompoundedColliderEntities;
}
bool SameValues(const BoxColliderComponent& a, const BoxColliderComponent& b)
{
	return a.HalfSize == b.HalfSize && a.Offset == b.Offset && a.Friction == b.Friction && a.Restitution == b.Restitution;
}
bool SameValues(const SphereColliderComponent& a, const SphereColliderComponent& b)
{
	return a.Radius == b.Radius && a.Offset == b.Offset && a.Friction == b.Friction && a.Restitution == b.Restitution;
}
bool SameValues(const CapsuleColliderComponent& a, const CapsuleColliderComponent& b)
{
	return a.Radius == b.Radius && a.HalfHeight == b.HalfHeight && a.Offset == b.Offset && a.Friction == b.Friction && a.Restitution == b.Restitution;
}
// The submesh index is chosen when the shape is built and is not kept.
bool SameValues(const MeshColliderComponent& a, const MeshColliderComponent& b)
{
	return a.ColliderHandle == b.ColliderHandle && a.UseSharedShape == b.UseSharedShape && a.Friction == b.Friction && a.Restitution == b.Restitution
	       && a.CollisionComplexity == b.CollisionComplexity;
}
bool SameValues(const DirectionalLightComponent& a, const DirectionalLightComponent& b)
{
	return a.Radiance == b.Radiance && a.Intensity == b.Intensity && a.CastShadows == b.CastShadows && a.SoftShadows == b.SoftShadows
	       && a.LightSize == b.LightSize && a.ShadowAmount == b.ShadowAmount;
}
bool SameValues(const PointLightComponent& a, const PointLightComponent& b)
{
	return a.Radiance == b.Radiance && a.Intensity == b.Intensity && a.LightSize == b.LightSize && a.MinRadius == b.MinRadius && a.Radius == b.Radius
	       && a.CastShadows == b.CastShadows && a.SoftShadows == b.SoftShadows && a.Falloff == b.Falloff;
}
bool SameValues(const SpotLightComponent& a, const SpotLightComponent& b)
{
	return a.Radiance == b.Radiance && a.Intensity == b.Intensity && a.Range == b.Range && a.Angle == b.Angle && a.AngleAttenuation == b.AngleAttenuation
	       && a.CastsShadows == b.CastsShadows && a.SoftShadows == b.SoftShadows && a.Falloff == b.Falloff;
}
bool SameValues(const AreaLightComponent& a, const AreaLightComponent& b)
{
	return a.Radiance == b.Radiance && a.Intensity == b.Intensity && a.Shape == b.Shape && a.Width == b.Width && a.Height == b.Height
	       && a.Radius == b.Radius && a.Length == b.Length && a.TwoSided == b.TwoSided;
}
bool SameValues(const SkyLightComponent& a, const SkyLightComponent& b)
{
	return a.EnvironmentMap == b.EnvironmentMap && a.Intensity == b.Intensity && a.Lod == b.Lod && a.Rotation == b.Rotation && a.DynamicSky == b.DynamicSky
	       && a.TurbidityAzimuthInclination == b.TurbidityAzimuthInclination;
}
bool SameValues(const MujocoSceneComponent& a, const MujocoSceneComponent& b) { return a.MujocoScene == b.MujocoScene; }
// The geometry type comes from the compiled model.
bool SameValues(const MujocoGeomComponent& a, const MujocoGeomComponent& b) { return a.ID == b.ID; }
bool SameValues(const MujocoBodyComponent& a, const MujocoBodyComponent& b) { return a.ID == b.ID; }

// The contact settings every MuJoCo collider proxy has; the body and geom ids each compile sets
// are left out.
template<typename T>
bool SameContact(const T& a, const T& b)
{
	return Near(a.Friction, b.Friction) && a.Contype == b.Contype && a.Conaffinity == b.Conaffinity && a.Condim == b.Condim;
}

bool SameValues(const MujocoBoxColliderComponent& a, const MujocoBoxColliderComponent& b)
{
	return Near(a.Density, b.Density) && Near(a.HalfExtents, b.HalfExtents) && SameContact(a, b);
}
bool SameValues(const MujocoSphereColliderComponent& a, const MujocoSphereColliderComponent& b)
{
	return Near(a.Density, b.Density) && Near(a.Radius, b.Radius) && SameContact(a, b);
}
bool SameValues(const MujocoCapsuleColliderComponent& a, const MujocoCapsuleColliderComponent& b)
{
	return Near(a.Density, b.Density) && Near(a.Radius, b.Radius) && Near(a.HalfHeight, b.HalfHeight) && SameContact(a, b);
}
bool SameValues(const MujocoCylinderColliderComponent& a, const MujocoCylinderColliderComponent& b)
{
	return Near(a.Density, b.Density) && Near(a.Radius, b.Radius) && Near(a.HalfHeight, b.HalfHeight) && SameContact(a, b);
}
bool SameValues(const MujocoMeshColliderComponent& a, const MujocoMeshColliderComponent& b)
{
	return a.StaticMesh == b.StaticMesh && a.ConvexHullAsset == b.ConvexHullAsset && a.Density == b.Density && SameContact(a, b);
}
// The rebake requests and the cache state belong to the editing session.
bool SameValues(const PhysicsDecompositionComponent& a, const PhysicsDecompositionComponent& b)
{
	if (a.ConvexDetailRegions.size() != b.ConvexDetailRegions.size())
		return false;
	for (size_t i = 0; i < a.ConvexDetailRegions.size(); ++i)
	{
		const Decomposition::DetailRegion& x = a.ConvexDetailRegions[i];
		const Decomposition::DetailRegion& y = b.ConvexDetailRegions[i];
		if (!Near(x.Center, y.Center) || !Near(x.HalfExtents, y.HalfExtents) || !Near(x.Rotation, y.Rotation) || x.ResolutionMultiplier != y.ResolutionMultiplier)
			return false;
	}
	return a.ConvexBackendOverride == b.ConvexBackendOverride && a.ConvexBackend == b.ConvexBackend && Near(a.ConvexThreshold, b.ConvexThreshold)
	       && a.ConvexMaxHulls == b.ConvexMaxHulls && a.ConvexMaxVerticesPerHull == b.ConvexMaxVerticesPerHull
	       && a.ConvexVoxelResolution == b.ConvexVoxelResolution && Near(a.ConvexPadding, b.ConvexPadding)
	       && Near(a.ConvexMinOccupancy, b.ConvexMinOccupancy) && a.ConvexAutoSubdivisions == b.ConvexAutoSubdivisions;
}
// The joint id is the compiled model's, set by each compile.
bool SameValues(const MujocoJointComponent& a, const MujocoJointComponent& b)
{
	return a.Type == b.Type && Near(a.Position, b.Position) && Near(a.Axis, b.Axis) && a.Limited == b.Limited && Near(a.LimitMin, b.LimitMin)
	       && Near(a.LimitMax, b.LimitMax) && Near(a.Stiffness, b.Stiffness) && Near(a.Damping, b.Damping) && Near(a.Armature, b.Armature);
}
bool SameValues(const MujocoEqualityComponent& a, const MujocoEqualityComponent& b)
{
	return a.Type == b.Type && a.Active == b.Active && a.Body2Entity == b.Body2Entity && a.Joint2Entity == b.Joint2Entity && Near(a.Anchor, b.Anchor)
	       && Near(a.RelPosePosition, b.RelPosePosition) && Near(a.RelPoseOrientation, b.RelPoseOrientation) && Near(a.TorqueScale, b.TorqueScale)
	       && Near(a.PolyCoef, b.PolyCoef) && Near(a.SolImp, b.SolImp) && Near(a.SolRef, b.SolRef) && a.Tendon1Name == b.Tendon1Name
	       && a.Tendon2Name == b.Tendon2Name;
}
bool SameValues(const AudioComponent& a, const AudioComponent& b)
{
	return a.StartEvent == b.StartEvent && a.StartCommandID.GetID() == b.StartCommandID.GetID() && a.PlayOnAwake == b.PlayOnAwake
	       && a.StopIfEntityDestroyed == b.StopIfEntityDestroyed && a.VolumeMultiplier == b.VolumeMultiplier && a.PitchMultiplier == b.PitchMultiplier
	       && a.AutoDestroy == b.AutoDestroy;
}
bool SameValues(const AudioListenerComponent& a, const AudioListenerComponent& b)
{
	return a.Active == b.Active && Near(a.ConeInnerAngleInRadians, b.ConeInnerAngleInRadians) && Near(a.ConeOuterAngleInRadians, b.ConeOuterAngleInRadians)
	       && Near(a.ConeOuterGain, b.ConeOuterGain);
}
bool SameValues(const PrefabComponent& a, const PrefabComponent& b) { return AreEqual(a, b); }
bool SameValues(const RigidBodyComponent& a, const RigidBodyComponent& b)
{
	return a.BodyType == b.BodyType && a.LayerID == b.LayerID && a.EnableDynamicTypeChange == b.EnableDynamicTypeChange && a.Mass == b.Mass
	       && a.LinearDrag == b.LinearDrag && a.AngularDrag == b.AngularDrag && a.DisableGravity == b.DisableGravity && a.IsTrigger == b.IsTrigger
	       && a.CollisionDetection == b.CollisionDetection && a.InitialLinearVelocity == b.InitialLinearVelocity
	       && a.InitialAngularVelocity == b.InitialAngularVelocity && a.MaxLinearVelocity == b.MaxLinearVelocity
	       && a.MaxAngularVelocity == b.MaxAngularVelocity && a.LockedAxes == b.LockedAxes;
}
bool SameValues(const CharacterControllerComponent& a, const CharacterControllerComponent& b)
{
	return a.SlopeLimitDeg == b.SlopeLimitDeg && a.StepOffset == b.StepOffset && a.Layer == b.Layer && a.DisableGravity == b.DisableGravity
	       && a.ControlMovementInAir == b.ControlMovementInAir && a.ControlRotationInAir == b.ControlRotationInAir;
}

// Appends T's hash to `list` when T differs between the two entities under `method`.
template<typename T>
void CompareComponent(Entity source, Entity instance, PrefabDiffMethod method, PrefabChangeMap& changes)
{
	const T* fromSource = source.TryGetComponent<T>();
	const T* fromInstance = instance.TryGetComponent<T>();
	if (!fromSource && !fromInstance)
		return;
	bool differs = !fromSource || !fromInstance;
	if (!differs && method == PrefabDiffMethod::Full)
		differs = true;
	else if (!differs && method == PrefabDiffMethod::Compare)
		differs = !SameValues(*fromSource, *fromInstance);
	if (differs)
		changes[source.GetUUID()].push_back(ComponentStableHashOf<T>());
}

} // namespace

bool AreEqual(const Ref<MaterialTable>& a, const Ref<MaterialTable>& b)
{
	if (a.Raw() == b.Raw())
		return true;
	if (!a || !b || a->GetMaterialCount() != b->GetMaterialCount())
		return false;
	for (uint32_t slot = 0; slot < a->GetMaterialCount(); ++slot)
	{
		if (a->HasMaterial(slot) != b->HasMaterial(slot))
			return false;
		if (a->HasMaterial(slot) && a->GetMaterial(slot) != b->GetMaterial(slot))
			return false;
	}
	return true;
}

bool AreEqual(const PrefabComponent& a, const PrefabComponent& b)
{
	if (a.Prefab != b.Prefab || a.SourceEntity != b.SourceEntity || ((a.Flags ^ b.Flags) & ~PrefabFlags(PrefabFlag_Overridden)) != 0)
		return false;
	const uint64_t own = ComponentStableHashOf<PrefabComponent>();
	const size_t ownInA = a.OverriddenComponentHashes.contains(own) ? 1 : 0;
	const size_t ownInB = b.OverriddenComponentHashes.contains(own) ? 1 : 0;
	if (a.OverriddenComponentHashes.size() - ownInA != b.OverriddenComponentHashes.size() - ownInB)
		return false;
	for (uint64_t hash : a.OverriddenComponentHashes)
	{
		if (hash != own && !b.OverriddenComponentHashes.contains(hash))
			return false;
	}
	return true;
}

PrefabChangeMap Prefab::CalculatePrefabDifferences(Entity source, Entity instance, PrefabDiffMethod method)
{
	PrefabChangeMap changes;
	if (!source.IsValid() || !instance.IsValid())
		return changes;

	TypeRegistry::InvocationDefault::InvokeLambda([&]<typename T>(std::type_identity<T>) { CompareComponent<T>(source, instance, method, changes); });
	CompareComponent<RigidBodyComponent>(source, instance, method, changes);
	CompareComponent<CharacterControllerComponent>(source, instance, method, changes);

	// Instance children are paired with the prefab child they were made from; children added on
	// the instance (no link) take no part.
	std::unordered_map<UUID, Entity> pairs;
	Scene& instanceScene = *instance.GetScene();
	for (UUID childID : instance.Children())
	{
		Entity child = instanceScene.TryGetEntityWithUUID(childID);
		if (const PrefabComponent* link = child ? child.TryGetComponent<PrefabComponent>() : nullptr)
			pairs[link->SourceEntity] = child;
	}

	Scene& sourceScene = *source.GetScene();
	for (UUID childID : source.Children())
	{
		Entity child = sourceScene.TryGetEntityWithUUID(childID);
		if (!child)
			continue;
		const auto paired = pairs.find(childID);
		if (paired == pairs.end())
		{
			changes[childID].clear();
			continue;
		}
		for (auto& [uuid, list] : CalculatePrefabDifferences(child, paired->second, PrefabDiffMethod::Compare))
		{
			std::vector<uint64_t>& merged = changes[uuid];
			merged.insert(merged.end(), list.begin(), list.end());
		}
	}
	return changes;
}

} // namespace Vorna
