// The entity map of scene and prefab files: "Entity", "Domain", then one entry per component the
// entity has, in the fixed order below, with the keys of each component in their fixed order.

#include "Vorna/Scene/Serialization/SceneSerializer.h"

#include "Vorna/Asset/AssetManager/AssetManagerBase.h"
#include "Vorna/Core/Log.h"
#include "Vorna/Project/Project.h"
#include "Vorna/Scene/AnimationComponents.h"
#include "Vorna/Scene/AudioComponents.h"
#include "Vorna/Scene/CameraComponent.h"
#include "Vorna/Scene/ComponentStableName.h"
#include "Vorna/Scene/Components.h"
#include "Vorna/Scene/EntityTemplates.h"
#include "Vorna/Scene/LightComponents.h"
#include "Vorna/Scene/MeshComponents.h"
#include "Vorna/Scene/MujocoComponents.h"
#include "Vorna/Scene/PhysicsComponents.h"
#include "Vorna/Scene/Renderer2DComponents.h"
#include "Vorna/Scene/Scene.h"
#include "Vorna/Scene/ScriptComponent.h"
#include "Vorna/Scene/Serialization/SceneYaml.h"
#include "Vorna/Scene/Serialization/ScriptFieldCodec.h"
#include "Vorna/Scene/Serialization/ScriptFieldWriter.h"
#include "Vorna/Script/ScriptEngine.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <array>
#include <vector>

namespace Vorna {

namespace {

using SceneYaml::Emit;
using SceneYaml::EmitKeyValue;
using SceneYaml::EmitMapSequence;

// Writes the type's stable name and the component's block map when the entity has a T.
template<typename T, typename WriteFields>
void EmitComponent(YAML::Emitter& out, Entity entity, WriteFields&& writeFields)
{
	const T* component = entity.TryGetComponent<T>();
	if (!component)
		return;
	out << YAML::Key << std::string(ComponentStableName<T>) << YAML::Value << YAML::BeginMap;
	writeFields(*component);
	out << YAML::EndMap;
}

template<size_t N>
void EmitFlowNumbers(YAML::Emitter& out, const std::array<float, N>& values)
{
	out << YAML::Flow << YAML::BeginSeq;
	for (float value : values)
		Emit(out, value);
	out << YAML::EndSeq;
}

// One entry per slot 0 to n − 1, 0 for an empty slot; nothing at all for a table of no slots.
void EmitMaterialTable(YAML::Emitter& out, const Ref<MaterialTable>& table)
{
	if (!table || table->GetMaterialCount() == 0)
		return;
	out << YAML::Key << "MaterialTable" << YAML::Value << YAML::BeginMap;
	for (uint32_t slot = 0; slot < table->GetMaterialCount(); ++slot)
	{
		out << YAML::Key << SceneYaml::FormatInteger(slot) << YAML::Value;
		Emit(out, table->HasMaterial(slot) ? table->GetMaterial(slot) : UUID(0));
	}
	out << YAML::EndMap;
}

// Animation graph instances carry no named inputs yet, so a live instance writes an empty map: the
// key itself tells the reader that an instance existed.
void EmitGraphInputs(YAML::Emitter& out)
{
	out << YAML::Key << "GraphInputs" << YAML::Value << YAML::BeginMap << YAML::EndMap;
}

bool IsFloatVector3(const Value& value)
{
	if (!value.IsObject() || value.GetObjectClassName() != "vec<3,float,0>" || value.Size() < 3)
		return false;
	for (uint32_t i = 0; i < 3; ++i)
	{
		if (!value.GetObjectMemberAt(i).Value.IsFloat32())
			return false;
	}
	return true;
}

// One input value in the form the reader takes back by the input's kind; a void value is left out,
// a kind the file has no form for is written as 0.
void EmitGraphInput(YAML::Emitter& out, uint32_t id, const Value& value)
{
	if (value.IsVoid())
		return;
	out << YAML::Key << SceneYaml::FormatInteger(id) << YAML::Value;
	switch (value.GetKind())
	{
		case ValueKind::Bool: Emit(out, value.GetBool()); break;
		case ValueKind::Int32: Emit(out, value.GetInt32()); break;
		case ValueKind::Int64: Emit(out, value.GetInt64()); break;
		case ValueKind::Float32: Emit(out, value.GetFloat32()); break;
		case ValueKind::Float64: Emit(out, value.GetFloat64()); break;
		default:
			if (IsFloatVector3(value))
				Emit(out, glm::vec3(value.GetObjectMemberAt(0).Value.GetFloat32(), value.GetObjectMemberAt(1).Value.GetFloat32(), value.GetObjectMemberAt(2).Value.GetFloat32()));
			else
				Emit(out, int32_t(0));
			break;
	}
}

void EmitGraphInputs(YAML::Emitter& out, const MotionGraph::GraphInputs& inputs)
{
	out << YAML::Key << "GraphInputs" << YAML::Value << YAML::BeginMap;
	for (const auto& [id, value] : inputs)
		EmitGraphInput(out, id, value);
	out << YAML::EndMap;
}

void EmitRelationship(YAML::Emitter& out, const RelationshipComponent& relationship)
{
	EmitKeyValue(out, "Parent", relationship.ParentHandle);
	EmitMapSequence(out, "Children", relationship.Children, [&](UUID child) { EmitKeyValue(out, "Handle", child); });
}

void EmitTask(YAML::Emitter& out, const TaskComponent& task)
{
	EmitKeyValue(out, "IsActive", task.IsActive);
	EmitKeyValue(out, "PendingTaskCount", task.PendingTaskCount);
	EmitMapSequence(out, "Tasks", task.Tasks, [&](const TaskDef& definition) {
		EmitKeyValue(out, "Name", definition.Name);
		EmitMapSequence(out, "Subroutines", definition.Subroutines, [&](const TaskSubroutineDef& subroutine) { EmitKeyValue(out, "Type", subroutine.Type); });
	});
}

void EmitPrefab(YAML::Emitter& out, const PrefabComponent& prefab)
{
	EmitKeyValue(out, "Prefab", prefab.Prefab);
	EmitKeyValue(out, "SourceEntity", prefab.SourceEntity);
	EmitKeyValue(out, "NestedPrefabEntityID", prefab.NestedPrefabEntityID);
	EmitKeyValue(out, "Entity", prefab.Entity);
	EmitKeyValue(out, "Flags", prefab.Flags);
	// Sorted, so that the same set always gives the same text whatever its hash-table history.
	std::vector<uint64_t> hashes(prefab.OverriddenComponentHashes.begin(), prefab.OverriddenComponentHashes.end());
	std::sort(hashes.begin(), hashes.end());
	out << YAML::Key << "OverriddenComponentHashes" << YAML::Value << YAML::BeginSeq;
	for (uint64_t hash : hashes)
		Emit(out, hash);
	out << YAML::EndSeq;
}

void EmitTransform(YAML::Emitter& out, const TransformComponent& transform)
{
	EmitKeyValue(out, "Position", transform.Translation);
	EmitKeyValue(out, "Rotation", transform.GetRotationEuler());
	EmitKeyValue(out, "Scale", transform.Scale);
}

// The entity's stored fields in the storage's field order (ids without a stored field skipped);
// by field id when the storage keeps no order. A field whose file value did not convert at load
// is written as that kept entry instead of its stored default, so saving never loses it.
void EmitStoredFields(YAML::Emitter& out, const EntityScriptStorage& storage, const std::string& pendingFields)
{
	std::vector<uint32_t> order = storage.FieldOrder;
	if (order.empty())
	{
		for (const auto& [id, field] : storage.Fields)
			order.push_back(id);
		std::sort(order.begin(), order.end());
	}
	const std::unordered_set<uint32_t> pendingIDs = ScriptFieldCodec::GetPendingFieldIDs(pendingFields);

	out << YAML::Key << "Fields" << YAML::Value << YAML::BeginSeq;
	for (uint32_t id : order)
	{
		if (auto field = storage.Fields.find(id); field != storage.Fields.end() && !pendingIDs.contains(id))
			EmitFieldEntry(out, id, field->second);
	}
	if (!pendingIDs.empty())
	{
		for (const YAML::Node& entry : YAML::Load(pendingFields))
			out << entry;
	}
	out << YAML::EndSeq;
}

// Fields kept as text when the script class was missing at load are written back unchanged, so
// that saving never loses them.
void EmitPendingFields(YAML::Emitter& out, Entity entity, const std::string& pendingFields)
{
	YAML::Node fields;
	try
	{
		fields = YAML::Load(pendingFields);
	}
	catch (const YAML::Exception& error)
	{
		VN_CORE_ERROR_TAG("SceneSerializer", "Stored script fields of entity {} are not valid YAML and are not written: {}", entity.GetUUID(), error.what());
		return;
	}
	out << YAML::Key << "Fields" << YAML::Value << fields;
}

void EmitScript(YAML::Emitter& out, Entity entity, const ScriptComponent& script, Scene& scene)
{
	if (script.ScriptID != 0)
		EmitKeyValue(out, "ScriptID", script.ScriptID);
	const DomainComponent* domain = entity.TryGetComponent<DomainComponent>();
	if (ScriptEngine::IsValidScript(domain ? domain->Domain : EntityDomain::Client, script.ScriptID))
		EmitKeyValue(out, "ScriptName", ScriptEngine::GetScriptClassName(script.ScriptID));

	if (const EntityScriptStorage* storage = scene.GetScriptStorage().TryGetEntityStorage(entity.GetUUID()))
		EmitStoredFields(out, *storage, script.PendingFieldsYaml);
	else if (!script.PendingFieldsYaml.empty())
		EmitPendingFields(out, entity, script.PendingFieldsYaml);
}

void EmitSubmesh(YAML::Emitter& out, const SubmeshComponent& submesh)
{
	EmitKeyValue(out, "AssetID", submesh.Mesh);
	EmitKeyValue(out, "SubmeshIndex", submesh.SubmeshIndex);
	EmitMaterialTable(out, submesh.MaterialTable);
	EmitKeyValue(out, "Visible", submesh.Visible);
}

void EmitStaticMesh(YAML::Emitter& out, const StaticMeshComponent& staticMesh)
{
	EmitKeyValue(out, "AssetID", staticMesh.StaticMesh);
	EmitMaterialTable(out, staticMesh.MaterialTable);
	EmitKeyValue(out, "Visible", staticMesh.Visible);
}

void EmitRobotController(YAML::Emitter& out, const RobotControllerComponent& controller)
{
	EmitKeyValue(out, "MotionGraph", controller.MotionGraph);
	if (controller.MotionGraphInstance)
		EmitGraphInputs(out, controller.MotionGraphInstance->GetInputs());
	if (controller.Policies.empty())
		return;
	EmitMapSequence(out, "Policies", controller.Policies, [&](const PolicySlot& slot) {
		EmitKeyValue(out, "Id", slot.Id);
		EmitKeyValue(out, "Name", slot.Name);
		EmitKeyValue(out, "DescriptorPath", slot.DescriptorPath);
		EmitKeyValue(out, "Active", slot.Active);
		EmitKeyValue(out, "Priority", slot.Priority);
		EmitKeyValue(out, "ClampObservationForUnclaimedJoints", slot.ClampObservationForUnclaimedJoints);
		if (!slot.DrivenJoints.empty())
		{
			out << YAML::Key << "DrivenJoints" << YAML::Value << YAML::Flow << YAML::BeginSeq;
			for (const std::string& joint : slot.DrivenJoints)
				Emit(out, joint);
			out << YAML::EndSeq;
		}
	});
}

void EmitCamera(YAML::Emitter& out, const CameraComponent& component)
{
	const SceneCamera& camera = component.Camera;
	out << YAML::Key << "Camera" << YAML::Value << YAML::BeginMap;
	EmitKeyValue(out, "ProjectionType", int32_t(camera.GetProjectionType()));
	EmitKeyValue(out, "PerspectiveFOV", camera.GetPerspectiveVerticalFOV());
	EmitKeyValue(out, "PerspectiveNear", camera.GetPerspectiveNearClip());
	EmitKeyValue(out, "PerspectiveFar", camera.GetPerspectiveFarClip());
	EmitKeyValue(out, "OrthographicSize", camera.GetOrthographicSize());
	EmitKeyValue(out, "OrthographicNear", camera.GetOrthographicNearClip());
	EmitKeyValue(out, "OrthographicFar", camera.GetOrthographicFarClip());
	out << YAML::EndMap;
	EmitKeyValue(out, "Primary", component.Primary);
}

void EmitDirectionalLight(YAML::Emitter& out, const DirectionalLightComponent& light)
{
	EmitKeyValue(out, "Intensity", light.Intensity);
	EmitKeyValue(out, "Radiance", light.Radiance);
	EmitKeyValue(out, "CastShadows", light.CastShadows);
	EmitKeyValue(out, "SoftShadows", light.SoftShadows);
	EmitKeyValue(out, "LightSize", light.LightSize);
	EmitKeyValue(out, "ShadowAmount", light.ShadowAmount);
}

void EmitPointLight(YAML::Emitter& out, const PointLightComponent& light)
{
	EmitKeyValue(out, "Radiance", light.Radiance);
	EmitKeyValue(out, "Intensity", light.Intensity);
	EmitKeyValue(out, "CastShadows", light.CastShadows);
	EmitKeyValue(out, "SoftShadows", light.SoftShadows);
	EmitKeyValue(out, "MinRadius", light.MinRadius);
	EmitKeyValue(out, "Radius", light.Radius);
	EmitKeyValue(out, "LightSize", light.LightSize);
	EmitKeyValue(out, "Falloff", light.Falloff);
}

void EmitSpotLight(YAML::Emitter& out, const SpotLightComponent& light)
{
	EmitKeyValue(out, "Radiance", light.Radiance);
	EmitKeyValue(out, "Angle", light.Angle);
	EmitKeyValue(out, "AngleAttenuation", light.AngleAttenuation);
	EmitKeyValue(out, "CastsShadows", light.CastsShadows);
	EmitKeyValue(out, "SoftShadows", light.SoftShadows);
	EmitKeyValue(out, "Falloff", light.Falloff);
	EmitKeyValue(out, "Intensity", light.Intensity);
	EmitKeyValue(out, "Range", light.Range);
}

void EmitAreaLight(YAML::Emitter& out, const AreaLightComponent& light)
{
	EmitKeyValue(out, "Radiance", light.Radiance);
	EmitKeyValue(out, "Intensity", light.Intensity);
	EmitKeyValue(out, "Shape", uint32_t(light.Shape));
	EmitKeyValue(out, "Width", light.Width);
	EmitKeyValue(out, "Height", light.Height);
	EmitKeyValue(out, "Radius", light.Radius);
	EmitKeyValue(out, "Length", light.Length);
	EmitKeyValue(out, "TwoSided", light.TwoSided);
}

void EmitSkyLight(YAML::Emitter& out, const SkyLightComponent& light)
{
	EmitKeyValue(out, "EnvironmentMap", light.EnvironmentMap);
	EmitKeyValue(out, "Intensity", light.Intensity);
	EmitKeyValue(out, "Lod", light.Lod);
	EmitKeyValue(out, "Rotation", light.Rotation);
	EmitKeyValue(out, "DynamicSky", light.DynamicSky);
	if (light.DynamicSky)
		EmitKeyValue(out, "TurbidityAzimuthInclination", light.TurbidityAzimuthInclination);
}

void EmitSpriteRenderer(YAML::Emitter& out, const SpriteRendererComponent& sprite)
{
	EmitKeyValue(out, "Color", sprite.Color);
	EmitKeyValue(out, "Texture", sprite.Texture);
	EmitKeyValue(out, "TilingFactor", sprite.TilingFactor);
	EmitKeyValue(out, "UVStart", sprite.UVStart);
	EmitKeyValue(out, "UVEnd", sprite.UVEnd);
	EmitKeyValue(out, "ScreenSpace", sprite.ScreenSpace);
}

void EmitTileRenderer(YAML::Emitter& out, const TileRendererComponent& tiles)
{
	EmitKeyValue(out, "StaticMesh", tiles.StaticMesh);
	EmitKeyValue(out, "Width", tiles.Width);
	EmitKeyValue(out, "Height", tiles.Height);
	EmitKeyValue(out, "MaterialCount", uint64_t(tiles.Materials.size()));
	uint64_t index = 0;
	EmitMapSequence(out, "Materials", tiles.Materials, [&](const Ref<MaterialTable>& table) {
		EmitKeyValue(out, "MaterialIndex", index++);
		EmitMaterialTable(out, table);
	});
}

void EmitText(YAML::Emitter& out, const TextComponent& text)
{
	EmitKeyValue(out, "TextString", text.TextString);
	EmitKeyValue(out, "FontHandle", text.FontHandle);
	EmitKeyValue(out, "Color", text.Color);
	EmitKeyValue(out, "LineSpacing", text.LineSpacing);
	EmitKeyValue(out, "Kerning", text.Kerning);
	EmitKeyValue(out, "MaxWidth", text.MaxWidth);
	EmitKeyValue(out, "ScreenSpace", text.ScreenSpace);
	EmitKeyValue(out, "DropShadow", text.DropShadow);
	EmitKeyValue(out, "ShadowDistance", text.ShadowDistance);
	EmitKeyValue(out, "ShadowColor", text.ShadowColor);
}

void EmitRigidBody2D(YAML::Emitter& out, const RigidBody2DComponent& body)
{
	EmitKeyValue(out, "BodyType", int32_t(body.BodyType));
	EmitKeyValue(out, "FixedRotation", body.FixedRotation);
	EmitKeyValue(out, "Mass", body.Mass);
	EmitKeyValue(out, "LinearDrag", body.LinearDrag);
	EmitKeyValue(out, "AngularDrag", body.AngularDrag);
	EmitKeyValue(out, "GravityScale", body.GravityScale);
	EmitKeyValue(out, "IsBullet", body.IsBullet);
}

void EmitBoxCollider2D(YAML::Emitter& out, const BoxCollider2DComponent& collider)
{
	EmitKeyValue(out, "Offset", collider.Offset);
	EmitKeyValue(out, "Size", collider.Size);
	EmitKeyValue(out, "Density", collider.Density);
	EmitKeyValue(out, "Friction", collider.Friction);
}

void EmitCircleCollider2D(YAML::Emitter& out, const CircleCollider2DComponent& collider)
{
	EmitKeyValue(out, "Offset", collider.Offset);
	EmitKeyValue(out, "Radius", collider.Radius);
	EmitKeyValue(out, "Density", collider.Density);
	EmitKeyValue(out, "Friction", collider.Friction);
}

void EmitRigidBody(YAML::Emitter& out, const RigidBodyComponent& body)
{
	EmitKeyValue(out, "BodyType", int32_t(body.BodyType));
	EmitKeyValue(out, "LayerID", body.LayerID);
	EmitKeyValue(out, "EnableDynamicTypeChange", body.EnableDynamicTypeChange);
	EmitKeyValue(out, "Mass", body.Mass);
	EmitKeyValue(out, "LinearDrag", body.LinearDrag);
	EmitKeyValue(out, "AngularDrag", body.AngularDrag);
	EmitKeyValue(out, "DisableGravity", body.DisableGravity);
	EmitKeyValue(out, "IsTrigger", body.IsTrigger);
	EmitKeyValue(out, "CollisionDetection", uint32_t(body.CollisionDetection));
	EmitKeyValue(out, "InitialLinearVelocity", body.InitialLinearVelocity);
	EmitKeyValue(out, "InitialAngularVelocity", body.InitialAngularVelocity);
	EmitKeyValue(out, "MaxLinearVelocity", body.MaxLinearVelocity);
	EmitKeyValue(out, "MaxAngularVelocity", body.MaxAngularVelocity);
	EmitKeyValue(out, "LockedAxes", body.LockedAxes);
}

void EmitCharacterController(YAML::Emitter& out, const CharacterControllerComponent& controller)
{
	EmitKeyValue(out, "Layer", controller.Layer);
	EmitKeyValue(out, "DisableGravity", controller.DisableGravity);
	EmitKeyValue(out, "ControlMovementInAir", controller.ControlMovementInAir);
	EmitKeyValue(out, "ControlRotationInAir", controller.ControlRotationInAir);
	EmitKeyValue(out, "SlopeLimit", controller.SlopeLimitDeg);
	EmitKeyValue(out, "StepOffset", controller.StepOffset);
}

void EmitCompoundCollider(YAML::Emitter& out, const CompoundColliderComponent& compound)
{
	EmitKeyValue(out, "IncludeStaticChildColliders", compound.IncludeStaticChildColliders);
	EmitKeyValue(out, "IsImmutable", compound.IsImmutable);
	EmitMapSequence(out, "CompoundedColliderEntities", compound.CompoundedColliderEntities, [&](UUID member) { EmitKeyValue(out, "ID", member); });
}

void EmitBoxCollider(YAML::Emitter& out, const BoxColliderComponent& collider)
{
	EmitKeyValue(out, "Offset", collider.Offset);
	EmitKeyValue(out, "HalfSize", collider.HalfSize);
	EmitKeyValue(out, "Friction", collider.Friction);
	EmitKeyValue(out, "Restitution", collider.Restitution);
}

void EmitSphereCollider(YAML::Emitter& out, const SphereColliderComponent& collider)
{
	EmitKeyValue(out, "Radius", collider.Radius);
	EmitKeyValue(out, "Offset", collider.Offset);
	EmitKeyValue(out, "Friction", collider.Friction);
	EmitKeyValue(out, "Restitution", collider.Restitution);
}

void EmitCapsuleCollider(YAML::Emitter& out, const CapsuleColliderComponent& collider)
{
	EmitKeyValue(out, "Radius", collider.Radius);
	EmitKeyValue(out, "HalfHeight", collider.HalfHeight);
	EmitKeyValue(out, "Offset", collider.Offset);
	EmitKeyValue(out, "Friction", collider.Friction);
	EmitKeyValue(out, "Restitution", collider.Restitution);
}

void EmitMeshCollider(YAML::Emitter& out, const MeshColliderComponent& collider)
{
	// A collider made at run time from the entity's mesh is memory-only; the reader makes it again.
	Ref<AssetManagerBase> assetManager = Project::GetAssetManager();
	if (!(assetManager && assetManager->IsMemoryAsset(collider.ColliderHandle)))
		EmitKeyValue(out, "ColliderHandle", collider.ColliderHandle);
	EmitKeyValue(out, "UseSharedShape", collider.UseSharedShape);
	EmitKeyValue(out, "Friction", collider.Friction);
	EmitKeyValue(out, "Restitution", collider.Restitution);
	out << YAML::Key << "CollisionComplexity" << YAML::Value;
	SceneYaml::EmitByteCharacter(out, uint8_t(collider.CollisionComplexity));
}

// The contact keys every MuJoCo collider proxy ends with.
template<typename T>
void EmitMujocoContact(YAML::Emitter& out, const T& collider)
{
	EmitKeyValue(out, "Friction", collider.Friction);
	EmitKeyValue(out, "Contype", collider.Contype);
	EmitKeyValue(out, "Conaffinity", collider.Conaffinity);
	EmitKeyValue(out, "Condim", collider.Condim);
}

void EmitMujocoBoxCollider(YAML::Emitter& out, const MujocoBoxColliderComponent& collider)
{
	EmitKeyValue(out, "Density", collider.Density);
	// Zero extents mean "take them from the entity's scale"; the reader keeps its zero default.
	if (glm::length(collider.HalfExtents) > 1e-6f)
		EmitKeyValue(out, "HalfExtents", collider.HalfExtents);
	EmitMujocoContact(out, collider);
}

void EmitMujocoSphereCollider(YAML::Emitter& out, const MujocoSphereColliderComponent& collider)
{
	EmitKeyValue(out, "Density", collider.Density);
	EmitKeyValue(out, "Radius", collider.Radius);
	EmitMujocoContact(out, collider);
}

template<typename T>
void EmitMujocoRoundCollider(YAML::Emitter& out, const T& collider)
{
	EmitKeyValue(out, "Density", collider.Density);
	EmitKeyValue(out, "Radius", collider.Radius);
	EmitKeyValue(out, "HalfHeight", collider.HalfHeight);
	EmitMujocoContact(out, collider);
}

void EmitMujocoMeshCollider(YAML::Emitter& out, const MujocoMeshColliderComponent& collider)
{
	EmitKeyValue(out, "StaticMesh", collider.StaticMesh);
	EmitKeyValue(out, "ConvexHullAsset", collider.ConvexHullAsset);
	EmitKeyValue(out, "Density", collider.Density);
	EmitMujocoContact(out, collider);
}

void EmitPhysicsDecomposition(YAML::Emitter& out, const PhysicsDecompositionComponent& decomposition)
{
	EmitKeyValue(out, "ConvexBackendOverride", decomposition.ConvexBackendOverride);
	EmitKeyValue(out, "ConvexBackend", decomposition.ConvexBackend == Decomposition::Backend::CoACD ? "CoACD" : "VHACD");
	EmitKeyValue(out, "ConvexThreshold", decomposition.ConvexThreshold);
	EmitKeyValue(out, "ConvexMaxHulls", decomposition.ConvexMaxHulls);
	EmitKeyValue(out, "ConvexMaxVerticesPerHull", decomposition.ConvexMaxVerticesPerHull);
	EmitKeyValue(out, "ConvexVoxelResolution", decomposition.ConvexVoxelResolution);
	EmitKeyValue(out, "ConvexPadding", decomposition.ConvexPadding);
	EmitKeyValue(out, "ConvexMinOccupancy", decomposition.ConvexMinOccupancy);
	EmitKeyValue(out, "ConvexAutoSubdivisions", decomposition.ConvexAutoSubdivisions);
	EmitMapSequence(out, "ConvexDetailRegions", decomposition.ConvexDetailRegions, [&](const Decomposition::DetailRegion& region) {
		EmitKeyValue(out, "Center", region.Center);
		EmitKeyValue(out, "HalfExtents", region.HalfExtents);
		EmitKeyValue(out, "Rotation", region.Rotation);
		EmitKeyValue(out, "ResolutionMultiplier", region.ResolutionMultiplier);
	});
}

void EmitMujocoJoint(YAML::Emitter& out, const MujocoJointComponent& joint)
{
	out << YAML::Key << "Type" << YAML::Value;
	SceneYaml::EmitByteCharacter(out, uint8_t(joint.Type));
	EmitKeyValue(out, "Position", joint.Position);
	EmitKeyValue(out, "Axis", joint.Axis);
	EmitKeyValue(out, "Limited", joint.Limited);
	EmitKeyValue(out, "LimitMin", joint.LimitMin);
	EmitKeyValue(out, "LimitMax", joint.LimitMax);
	EmitKeyValue(out, "Stiffness", joint.Stiffness);
	EmitKeyValue(out, "Damping", joint.Damping);
	EmitKeyValue(out, "Armature", joint.Armature);
	EmitKeyValue(out, "JointId", joint.JointId);
}

void EmitMujocoEquality(YAML::Emitter& out, const MujocoEqualityComponent& equality)
{
	using EqualityType = MujocoEqualityComponent::EqualityType;
	out << YAML::Key << "Type" << YAML::Value;
	SceneYaml::EmitByteCharacter(out, uint8_t(equality.Type));
	EmitKeyValue(out, "Active", equality.Active);
	switch (equality.Type)
	{
		case EqualityType::Connect:
			EmitKeyValue(out, "Body2Entity", equality.Body2Entity);
			EmitKeyValue(out, "Anchor", equality.Anchor);
			break;
		case EqualityType::Weld:
			EmitKeyValue(out, "Body2Entity", equality.Body2Entity);
			EmitKeyValue(out, "RelPosePosition", equality.RelPosePosition);
			EmitKeyValue(out, "RelPoseOrientation", equality.RelPoseOrientation);
			EmitKeyValue(out, "TorqueScale", equality.TorqueScale);
			break;
		case EqualityType::Joint:
			EmitKeyValue(out, "Joint2Entity", equality.Joint2Entity);
			out << YAML::Key << "PolyCoef" << YAML::Value;
			EmitFlowNumbers(out, equality.PolyCoef);
			break;
		case EqualityType::Tendon:
			EmitKeyValue(out, "Tendon1Name", equality.Tendon1Name);
			EmitKeyValue(out, "Tendon2Name", equality.Tendon2Name);
			out << YAML::Key << "PolyCoef" << YAML::Value;
			EmitFlowNumbers(out, equality.PolyCoef);
			break;
	}
	out << YAML::Key << "SolRef" << YAML::Value;
	EmitFlowNumbers(out, equality.SolRef);
	out << YAML::Key << "SolImp" << YAML::Value;
	EmitFlowNumbers(out, equality.SolImp);
}

void EmitAudio(YAML::Emitter& out, const AudioComponent& audio)
{
	EmitKeyValue(out, "StartEvent", audio.StartEvent);
	EmitKeyValue(out, "StartCommandID", audio.StartCommandID.GetID());
	EmitKeyValue(out, "PlayOnAwake", audio.PlayOnAwake);
	EmitKeyValue(out, "StopIfEntityDestroyed", audio.StopIfEntityDestroyed);
	EmitKeyValue(out, "VolumeMultiplier", audio.VolumeMultiplier);
	EmitKeyValue(out, "PitchMultiplier", audio.PitchMultiplier);
	EmitKeyValue(out, "AutoDestroy", audio.AutoDestroy);
}

void EmitAudioListener(YAML::Emitter& out, const AudioListenerComponent& listener)
{
	EmitKeyValue(out, "Active", listener.Active);
	EmitKeyValue(out, "ConeInnerAngleInRadians", listener.ConeInnerAngleInRadians);
	EmitKeyValue(out, "ConeOuterAngleInRadians", listener.ConeOuterAngleInRadians);
	EmitKeyValue(out, "ConeOuterGain", listener.ConeOuterGain);
}

} // namespace

void SceneSerializer::SerializeEntity(YAML::Emitter& out, Entity entity, const Ref<Scene>& scene)
{
	VN_CORE_VERIFY(entity.IsValid(), "SerializeEntity needs a valid entity");
	VN_CORE_VERIFY(scene, "SerializeEntity needs the scene that stores the script fields");

	out << YAML::BeginMap;
	EmitKeyValue(out, "Entity", entity.GetUUID());
	const DomainComponent* domain = entity.TryGetComponent<DomainComponent>();
	EmitKeyValue(out, "Domain", EntityDomainToString(domain ? domain->Domain : EntityDomain::Client));

	EmitComponent<TagComponent>(out, entity, [&](const TagComponent& tag) { EmitKeyValue(out, "Tag", tag.Tag); });
	if (const RelationshipComponent* relationship = entity.TryGetComponent<RelationshipComponent>())
		EmitRelationship(out, *relationship);
	EmitComponent<MetadataComponent>(out, entity, [&](const MetadataComponent& metadata) { EmitKeyValue(out, "Data", metadata.Data); });
	EmitComponent<TaskComponent>(out, entity, [&](const TaskComponent& task) { EmitTask(out, task); });
	EmitComponent<PrefabComponent>(out, entity, [&](const PrefabComponent& prefab) { EmitPrefab(out, prefab); });
	EmitComponent<TransformComponent>(out, entity, [&](const TransformComponent& transform) { EmitTransform(out, transform); });
	EmitComponent<ScriptComponent>(out, entity, [&](const ScriptComponent& script) { EmitScript(out, entity, script, *scene); });
	EmitComponent<MeshComponent>(out, entity, [&](const MeshComponent& mesh) { EmitKeyValue(out, "AssetID", mesh.Mesh); });
	EmitComponent<MeshTagComponent>(out, entity, [&](const MeshTagComponent& tag) { EmitKeyValue(out, "MeshEntity", tag.MeshEntity); });
	EmitComponent<SubmeshComponent>(out, entity, [&](const SubmeshComponent& submesh) { EmitSubmesh(out, submesh); });
	EmitComponent<StaticMeshComponent>(out, entity, [&](const StaticMeshComponent& mesh) { EmitStaticMesh(out, mesh); });
	EmitComponent<AnimationComponent>(out, entity, [&](const AnimationComponent& animation) {
		EmitKeyValue(out, "AnimationGraph", animation.AnimationGraph);
		if (animation.AnimationGraphInstance)
			EmitGraphInputs(out);
	});
	EmitComponent<RobotControllerComponent>(out, entity, [&](const RobotControllerComponent& controller) { EmitRobotController(out, controller); });
	EmitComponent<CameraComponent>(out, entity, [&](const CameraComponent& camera) { EmitCamera(out, camera); });
	EmitComponent<DirectionalLightComponent>(out, entity, [&](const DirectionalLightComponent& light) { EmitDirectionalLight(out, light); });
	EmitComponent<PointLightComponent>(out, entity, [&](const PointLightComponent& light) { EmitPointLight(out, light); });
	EmitComponent<SpotLightComponent>(out, entity, [&](const SpotLightComponent& light) { EmitSpotLight(out, light); });
	EmitComponent<AreaLightComponent>(out, entity, [&](const AreaLightComponent& light) { EmitAreaLight(out, light); });
	EmitComponent<SkyLightComponent>(out, entity, [&](const SkyLightComponent& light) { EmitSkyLight(out, light); });
	EmitComponent<SpriteRendererComponent>(out, entity, [&](const SpriteRendererComponent& sprite) { EmitSpriteRenderer(out, sprite); });
	EmitComponent<TileRendererComponent>(out, entity, [&](const TileRendererComponent& tiles) { EmitTileRenderer(out, tiles); });
	EmitComponent<TextComponent>(out, entity, [&](const TextComponent& text) { EmitText(out, text); });
	EmitComponent<RigidBody2DComponent>(out, entity, [&](const RigidBody2DComponent& body) { EmitRigidBody2D(out, body); });
	EmitComponent<BoxCollider2DComponent>(out, entity, [&](const BoxCollider2DComponent& collider) { EmitBoxCollider2D(out, collider); });
	EmitComponent<CircleCollider2DComponent>(out, entity, [&](const CircleCollider2DComponent& collider) { EmitCircleCollider2D(out, collider); });
	EmitComponent<RigidBodyComponent>(out, entity, [&](const RigidBodyComponent& body) { EmitRigidBody(out, body); });
	EmitComponent<CharacterControllerComponent>(out, entity, [&](const CharacterControllerComponent& controller) { EmitCharacterController(out, controller); });
	EmitComponent<CompoundColliderComponent>(out, entity, [&](const CompoundColliderComponent& compound) { EmitCompoundCollider(out, compound); });
	EmitComponent<BoxColliderComponent>(out, entity, [&](const BoxColliderComponent& collider) { EmitBoxCollider(out, collider); });
	EmitComponent<SphereColliderComponent>(out, entity, [&](const SphereColliderComponent& collider) { EmitSphereCollider(out, collider); });
	EmitComponent<CapsuleColliderComponent>(out, entity, [&](const CapsuleColliderComponent& collider) { EmitCapsuleCollider(out, collider); });
	EmitComponent<MeshColliderComponent>(out, entity, [&](const MeshColliderComponent& collider) { EmitMeshCollider(out, collider); });
	EmitComponent<MujocoSceneComponent>(out, entity, [&](const MujocoSceneComponent& root) { EmitKeyValue(out, "MujocoScene", root.MujocoScene); });
	EmitComponent<MujocoGeomComponent>(out, entity, [&](const MujocoGeomComponent& geom) { EmitKeyValue(out, "ID", geom.ID); });
	EmitComponent<MujocoBodyComponent>(out, entity, [&](const MujocoBodyComponent& body) { EmitKeyValue(out, "ID", body.ID); });
	EmitComponent<MujocoBoxColliderComponent>(out, entity, [&](const MujocoBoxColliderComponent& collider) { EmitMujocoBoxCollider(out, collider); });
	EmitComponent<MujocoSphereColliderComponent>(out, entity, [&](const MujocoSphereColliderComponent& collider) { EmitMujocoSphereCollider(out, collider); });
	EmitComponent<MujocoCapsuleColliderComponent>(out, entity, [&](const MujocoCapsuleColliderComponent& collider) { EmitMujocoRoundCollider(out, collider); });
	EmitComponent<MujocoCylinderColliderComponent>(out, entity, [&](const MujocoCylinderColliderComponent& collider) { EmitMujocoRoundCollider(out, collider); });
	EmitComponent<MujocoMeshColliderComponent>(out, entity, [&](const MujocoMeshColliderComponent& collider) { EmitMujocoMeshCollider(out, collider); });
	EmitComponent<PhysicsDecompositionComponent>(out, entity, [&](const PhysicsDecompositionComponent& decomposition) { EmitPhysicsDecomposition(out, decomposition); });
	EmitComponent<MujocoJointComponent>(out, entity, [&](const MujocoJointComponent& joint) { EmitMujocoJoint(out, joint); });
	EmitComponent<MujocoEqualityComponent>(out, entity, [&](const MujocoEqualityComponent& equality) { EmitMujocoEquality(out, equality); });
	EmitComponent<AudioComponent>(out, entity, [&](const AudioComponent& audio) { EmitAudio(out, audio); });
	EmitComponent<AudioListenerComponent>(out, entity, [&](const AudioListenerComponent& listener) { EmitAudioListener(out, listener); });
	out << YAML::EndMap;
}

} // namespace Vorna
