// The entity property report behind `get_entity_properties`: a header, then one section per
// component the entity has, in a fixed order. The search lives in EntitySearch.cpp.

#include "AgentBridge/SceneTools/EntityQueryTools.h"

#include "AgentBridge/SceneTools/EntityReport.h"
#include "AgentBridge/SceneTools/SceneToolText.h"
#include "Vorna/Scene/AnimationComponents.h"
#include "Vorna/Scene/CameraComponent.h"
#include "Vorna/Scene/Components.h"
#include "Vorna/Scene/EntityTemplates.h"
#include "Vorna/Scene/LightComponents.h"
#include "Vorna/Scene/MeshComponents.h"
#include "Vorna/Scene/MujocoComponents.h"
#include "Vorna/Scene/PhysicsComponents.h"
#include "Vorna/Scene/Renderer2DComponents.h"
#include "Vorna/Scene/Scene.h"
#include "Vorna/Scene/ScriptComponent.h"

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include <locale>
#include <ostream>
#include <sstream>

namespace Vorna {

namespace {

using EntityReport::EndSection;
using EntityReport::WriteHeading;

// Radians to degrees, multiplied in single precision as the inspector shows them.
constexpr float DegreesPerRadian = 57.29578f;

// Vectors keep the stream's number form (0.5, 100, 1e+06).
std::ostream& operator<<(std::ostream& out, const glm::vec2& value) { return out << "(" << value.x << ", " << value.y << ")"; }

std::ostream& operator<<(std::ostream& out, const glm::vec3& value)
{
	return out << "(" << value.x << ", " << value.y << ", " << value.z << ")";
}

std::ostream& operator<<(std::ostream& out, const glm::vec4& value)
{
	return out << "(" << value.x << ", " << value.y << ", " << value.z << ", " << value.w << ")";
}

void WriteTag(std::ostream& out, const TagComponent& tag)
{
	WriteHeading(out, "TagComponent");
	out << "  Tag: " << SceneToolText::OneLine(tag.Tag) << "\n";
}

void WriteTransform(std::ostream& out, const TransformComponent& transform)
{
	WriteHeading(out, "TransformComponent");
	out << "  Translation: " << transform.Translation << "\n"
		<< "  Rotation: " << transform.GetRotationEuler() * DegreesPerRadian << " degrees\n"
		<< "  Scale: " << transform.Scale << "\n";
}

void WriteMesh(std::ostream& out, const MeshComponent& mesh)
{
	WriteHeading(out, "MeshComponent");
	out << "  Mesh Handle: " << uint64_t(mesh.Mesh) << "\n";
}

void WriteStaticMesh(std::ostream& out, const StaticMeshComponent& mesh)
{
	WriteHeading(out, "StaticMeshComponent");
	out << "  StaticMesh Handle: " << uint64_t(mesh.StaticMesh) << "\n";
	if (mesh.StaticMesh != 0)
		EntityReport::WriteAssetName(out, "  StaticMesh Name: ", mesh.StaticMesh);
	EntityReport::WriteMaterials(out, mesh.MaterialTable);
}

void WriteSubmesh(std::ostream& out, const SubmeshComponent& submesh)
{
	WriteHeading(out, "SubmeshComponent");
	out << "  Mesh Handle: " << uint64_t(submesh.Mesh) << "\n"
		<< "  Submesh Index: " << submesh.SubmeshIndex << "\n";
	if (submesh.Mesh != 0)
		EntityReport::WriteAssetName(out, "  Mesh Name: ", submesh.Mesh);
	EntityReport::WriteMaterials(out, submesh.MaterialTable);
}

void WriteCamera(std::ostream& out, const CameraComponent& camera)
{
	WriteHeading(out, "CameraComponent");
	const SceneCamera& lens = camera.Camera;
	out << "  Primary: " << camera.Primary << "\n";
	if (camera.ProjectionType == SceneCamera::ProjectionType::Perspective)
	{
		out << "  ProjectionType: Perspective\n"
			<< "  FOV: " << lens.GetPerspectiveVerticalFOV() << "\n"
			<< "  NearClip: " << lens.GetPerspectiveNearClip() << "\n"
			<< "  FarClip: " << lens.GetPerspectiveFarClip() << "\n";
	}
	else
	{
		out << "  ProjectionType: Orthographic\n"
			<< "  OrthographicSize: " << lens.GetOrthographicSize() << "\n"
			<< "  NearClip: " << lens.GetOrthographicNearClip() << "\n"
			<< "  FarClip: " << lens.GetOrthographicFarClip() << "\n";
	}
}

void WriteDirectionalLight(std::ostream& out, const DirectionalLightComponent& light)
{
	WriteHeading(out, "DirectionalLightComponent");
	out << "  Radiance: " << light.Radiance << "\n"
		<< "  Intensity: " << light.Intensity << "\n"
		<< "  CastShadows: " << light.CastShadows << "\n"
		<< "  SoftShadows: " << light.SoftShadows << "\n"
		<< "  LightSize: " << light.LightSize << "\n"
		<< "  ShadowAmount: " << light.ShadowAmount << "\n";
}

void WritePointLight(std::ostream& out, const PointLightComponent& light)
{
	WriteHeading(out, "PointLightComponent");
	out << "  Radiance: " << light.Radiance << "\n"
		<< "  Intensity: " << light.Intensity << "\n"
		<< "  Radius: " << light.Radius << "\n"
		<< "  MinRadius: " << light.MinRadius << "\n"
		<< "  LightSize: " << light.LightSize << "\n"
		<< "  Falloff: " << light.Falloff << "\n"
		<< "  CastsShadows: " << light.CastShadows << "\n"
		<< "  SoftShadows: " << light.SoftShadows << "\n";
}

void WriteSpotLight(std::ostream& out, const SpotLightComponent& light)
{
	WriteHeading(out, "SpotLightComponent");
	out << "  Radiance: " << light.Radiance << "\n"
		<< "  Intensity: " << light.Intensity << "\n"
		<< "  Range: " << light.Range << "\n"
		<< "  Angle: " << light.Angle << "\n"
		<< "  AngleAttenuation: " << light.AngleAttenuation << "\n"
		<< "  Falloff: " << light.Falloff << "\n"
		<< "  CastsShadows: " << light.CastsShadows << "\n";
}

void WriteSkyLight(std::ostream& out, const SkyLightComponent& light)
{
	WriteHeading(out, "SkyLightComponent");
	out << "  SceneEnvironment Handle: " << uint64_t(light.EnvironmentMap) << "\n"
		<< "  Intensity: " << light.Intensity << "\n"
		<< "  Lod: " << light.Lod << "\n"
		<< "  DynamicSky: " << light.DynamicSky << "\n";
}

void WriteRigidBody(std::ostream& out, const RigidBodyComponent& body)
{
	WriteHeading(out, "RigidBodyComponent");
	out << "  Body Type: " << int(body.BodyType) << "\n"
		<< "  Mass: " << body.Mass << "\n"
		<< "  Linear Drag: " << body.LinearDrag << "\n"
		<< "  Angular Drag: " << body.AngularDrag << "\n"
		<< "  Disable Gravity: " << body.DisableGravity << "\n"
		<< "  Is Trigger: " << body.IsTrigger << "\n";
}

void WriteBoxCollider(std::ostream& out, const BoxColliderComponent& collider)
{
	WriteHeading(out, "BoxColliderComponent");
	out << "  HalfSize: " << collider.HalfSize << "\n"
		<< "  Offset: " << collider.Offset << "\n";
}

void WriteSphereCollider(std::ostream& out, const SphereColliderComponent& collider)
{
	WriteHeading(out, "SphereColliderComponent");
	out << "  Radius: " << collider.Radius << "\n"
		<< "  Offset: " << collider.Offset << "\n";
}

void WriteCapsuleCollider(std::ostream& out, const CapsuleColliderComponent& collider)
{
	WriteHeading(out, "CapsuleColliderComponent");
	out << "  Radius: " << collider.Radius << "\n"
		<< "  HalfHeight: " << collider.HalfHeight << "\n"
		<< "  Offset: " << collider.Offset << "\n";
}

void WriteMeshCollider(std::ostream& out, const MeshColliderComponent& collider)
{
	WriteHeading(out, "MeshColliderComponent");
	out << "  ColliderAsset Handle: " << uint64_t(collider.ColliderHandle) << "\n"
		<< "  SubmeshIndex: " << collider.SubmeshIndex << "\n"
		<< "  UseSharedShape: " << collider.UseSharedShape << "\n";
}

void WriteCharacterController(std::ostream& out, const CharacterControllerComponent& controller)
{
	WriteHeading(out, "CharacterControllerComponent");
	out << "  SlopeLimitDeg: " << controller.SlopeLimitDeg << "\n"
		<< "  StepOffset: " << controller.StepOffset << "\n"
		<< "  DisableGravity: " << controller.DisableGravity << "\n"
		<< "  ControlMovementInAir: " << controller.ControlMovementInAir << "\n";
}

void WriteRigidBody2D(std::ostream& out, const RigidBody2DComponent& body)
{
	WriteHeading(out, "RigidBody2DComponent");
	out << "  BodyType: " << int(body.BodyType) << "\n"
		<< "  Mass: " << body.Mass << "\n"
		<< "  FixedRotation: " << body.FixedRotation << "\n"
		<< "  GravityScale: " << body.GravityScale << "\n";
}

void WriteBoxCollider2D(std::ostream& out, const BoxCollider2DComponent& collider)
{
	WriteHeading(out, "BoxCollider2DComponent");
	out << "  Offset: " << collider.Offset << "\n"
		<< "  Size: " << collider.Size << "\n"
		<< "  Density: " << collider.Density << "\n"
		<< "  Friction: " << collider.Friction << "\n";
}

void WriteCircleCollider2D(std::ostream& out, const CircleCollider2DComponent& collider)
{
	WriteHeading(out, "CircleCollider2DComponent");
	out << "  Offset: " << collider.Offset << "\n"
		<< "  Radius: " << collider.Radius << "\n"
		<< "  Density: " << collider.Density << "\n"
		<< "  Friction: " << collider.Friction << "\n";
}

void WriteSpriteRenderer(std::ostream& out, const SpriteRendererComponent& sprite)
{
	WriteHeading(out, "SpriteRendererComponent");
	out << "  Color: " << sprite.Color << "\n";
}

void WriteText(std::ostream& out, const TextComponent& text)
{
	WriteHeading(out, "TextComponent");
	// Quotes inside the text stay as they are; only line breaks and other control bytes are escaped.
	out << "  TextString: \"" << SceneToolText::OneLine(text.TextString) << "\"\n"
		<< "  Color: " << text.Color << "\n"
		<< "  MaxWidth: " << text.MaxWidth << "\n"
		<< "  LineSpacing: " << text.LineSpacing << "\n"
		<< "  Kerning: " << text.Kerning << "\n"
		<< "  ScreenSpace: " << text.ScreenSpace << "\n"
		<< "  DropShadow: " << text.DropShadow << "\n";
}

void WriteRelationship(std::ostream& out, const RelationshipComponent& relationship)
{
	WriteHeading(out, "RelationshipComponent");
	out << "  Parent UUID: " << uint64_t(relationship.ParentHandle) << "\n"
		<< "  Children Count: " << relationship.Children.size() << "\n";
}

void WritePrefab(std::ostream& out, const PrefabComponent& prefab)
{
	WriteHeading(out, "PrefabComponent");
	out << "  PrefabID: " << uint64_t(prefab.Prefab) << "\n"
		<< "  IsRoot: " << prefab.IsRoot() << "\n"
		<< "  IsOverridden: " << prefab.IsOverridden() << "\n";
}

void WriteContactMasks(std::ostream& out, int32_t contype, int32_t conaffinity)
{
	out << "  Contype: " << contype << "\n"
		<< "  Conaffinity: " << conaffinity << "\n";
}

void WriteMujocoBoxCollider(std::ostream& out, const MujocoBoxColliderComponent& collider)
{
	WriteHeading(out, "MujocoBoxColliderComponent");
	out << "  Density: " << collider.Density << "\n"
		<< "  Friction: " << collider.Friction << "\n";
	WriteContactMasks(out, collider.Contype, collider.Conaffinity);
	out << "  (Size comes from entity TransformComponent Scale)\n";
}

void WriteMujocoSphereCollider(std::ostream& out, const MujocoSphereColliderComponent& collider)
{
	WriteHeading(out, "MujocoSphereColliderComponent");
	out << "  Density: " << collider.Density << "\n"
		<< "  Radius: " << collider.Radius << "\n"
		<< "  Friction: " << collider.Friction << "\n";
	WriteContactMasks(out, collider.Contype, collider.Conaffinity);
}

// Capsules and cylinders share their values.
template<typename T>
void WriteMujocoRoundCollider(std::ostream& out, std::string_view typeName, const T& collider)
{
	WriteHeading(out, typeName);
	out << "  Density: " << collider.Density << "\n"
		<< "  Radius: " << collider.Radius << "\n"
		<< "  HalfHeight: " << collider.HalfHeight << "\n"
		<< "  Friction: " << collider.Friction << "\n";
	WriteContactMasks(out, collider.Contype, collider.Conaffinity);
}

void WriteMujocoMeshCollider(std::ostream& out, const MujocoMeshColliderComponent& collider)
{
	WriteHeading(out, "MujocoMeshColliderComponent");
	out << "  StaticMesh Handle: " << uint64_t(collider.StaticMesh) << "\n"
		<< "  Density: " << collider.Density << "\n"
		<< "  Friction: " << collider.Friction << "\n";
	WriteContactMasks(out, collider.Contype, collider.Conaffinity);
}

const char* JointTypeName(MujocoJointComponent::JointType type)
{
	switch (type)
	{
		case MujocoJointComponent::JointType::Free: return "free";
		case MujocoJointComponent::JointType::Ball: return "ball";
		case MujocoJointComponent::JointType::Slide: return "slide";
		case MujocoJointComponent::JointType::Hinge: return "hinge";
	}
	return "unknown";
}

void WriteMujocoJoint(std::ostream& out, const MujocoJointComponent& joint)
{
	WriteHeading(out, "MujocoJointComponent");
	out << "  Type: " << JointTypeName(joint.Type) << "\n"
		<< "  Position: " << joint.Position << "\n"
		<< "  Axis: " << joint.Axis << "\n"
		<< "  Limited: " << joint.Limited << "\n"
		<< "  LimitMin: " << joint.LimitMin << "\n"
		<< "  LimitMax: " << joint.LimitMax << "\n"
		<< "  Stiffness: " << joint.Stiffness << "\n"
		<< "  Damping: " << joint.Damping << "\n"
		<< "  Armature: " << joint.Armature << "\n";
}

// The section of component T, when the entity has one, followed by the section's empty line.
template<typename T, typename Writer>
void WriteIfPresent(std::ostream& out, const Entity& entity, Writer write)
{
	if (const T* component = entity.TryGetComponent<T>())
	{
		write(out, *component);
		EndSection(out);
	}
}

// The same for the sections written outside this file, which take the entity and end themselves.
template<typename T>
void WriteEntitySectionIfPresent(std::ostream& out, const Entity& entity, void (*write)(std::ostream&, const Entity&))
{
	if (entity.HasComponent<T>())
		write(out, entity);
}

void WriteSections(std::ostream& out, const Entity& entity)
{
	WriteIfPresent<TagComponent>(out, entity, WriteTag);
	WriteIfPresent<TransformComponent>(out, entity, WriteTransform);
	WriteIfPresent<MeshComponent>(out, entity, WriteMesh);
	WriteIfPresent<StaticMeshComponent>(out, entity, WriteStaticMesh);
	WriteIfPresent<SubmeshComponent>(out, entity, WriteSubmesh);
	WriteIfPresent<CameraComponent>(out, entity, WriteCamera);
	WriteIfPresent<DirectionalLightComponent>(out, entity, WriteDirectionalLight);
	WriteIfPresent<PointLightComponent>(out, entity, WritePointLight);
	WriteIfPresent<SpotLightComponent>(out, entity, WriteSpotLight);
	WriteIfPresent<SkyLightComponent>(out, entity, WriteSkyLight);
	WriteIfPresent<RigidBodyComponent>(out, entity, WriteRigidBody);
	WriteIfPresent<BoxColliderComponent>(out, entity, WriteBoxCollider);
	WriteIfPresent<SphereColliderComponent>(out, entity, WriteSphereCollider);
	WriteIfPresent<CapsuleColliderComponent>(out, entity, WriteCapsuleCollider);
	WriteIfPresent<MeshColliderComponent>(out, entity, WriteMeshCollider);
	WriteIfPresent<CharacterControllerComponent>(out, entity, WriteCharacterController);
	WriteIfPresent<RigidBody2DComponent>(out, entity, WriteRigidBody2D);
	WriteIfPresent<BoxCollider2DComponent>(out, entity, WriteBoxCollider2D);
	WriteIfPresent<CircleCollider2DComponent>(out, entity, WriteCircleCollider2D);
	WriteEntitySectionIfPresent<ScriptComponent>(out, entity, EntityReport::WriteScriptSection);
	WriteIfPresent<SpriteRendererComponent>(out, entity, WriteSpriteRenderer);
	WriteIfPresent<TextComponent>(out, entity, WriteText);
	WriteIfPresent<RelationshipComponent>(out, entity, WriteRelationship);
	WriteIfPresent<PrefabComponent>(out, entity, WritePrefab);
	WriteIfPresent<MujocoBoxColliderComponent>(out, entity, WriteMujocoBoxCollider);
	WriteIfPresent<MujocoSphereColliderComponent>(out, entity, WriteMujocoSphereCollider);
	WriteIfPresent<MujocoCapsuleColliderComponent>(out, entity, [](std::ostream& o, const MujocoCapsuleColliderComponent& c) {
		WriteMujocoRoundCollider(o, "MujocoCapsuleColliderComponent", c);
	});
	WriteIfPresent<MujocoCylinderColliderComponent>(out, entity, [](std::ostream& o, const MujocoCylinderColliderComponent& c) {
		WriteMujocoRoundCollider(o, "MujocoCylinderColliderComponent", c);
	});
	WriteIfPresent<MujocoMeshColliderComponent>(out, entity, WriteMujocoMeshCollider);
	WriteIfPresent<MujocoJointComponent>(out, entity, WriteMujocoJoint);
	WriteEntitySectionIfPresent<RobotControllerComponent>(out, entity, EntityReport::WriteRobotControllerSection);
	WriteEntitySectionIfPresent<MujocoSceneComponent>(out, entity, EntityReport::WriteMujocoSceneSection);
	WriteEntitySectionIfPresent<MujocoBodyComponent>(out, entity, EntityReport::WriteMujocoBodySection);
	WriteEntitySectionIfPresent<MujocoGeomComponent>(out, entity, EntityReport::WriteMujocoGeomSection);
}

} // namespace

std::string EntityQueryTools::GetEntityProperties(Ref<Scene> scene, const std::string& entityRef)
{
	if (!scene)
		return SceneToolText::NoActiveScene;
	auto [entity, error] = SceneToolText::ResolveEntity(scene, entityRef);
	if (!error.empty())
		return error;

	std::ostringstream out;
	// Numbers read the same in every process locale: no digit grouping, a decimal point.
	out.imbue(std::locale::classic());
	out << std::boolalpha;
	out << "Entity: " << SceneToolText::OneLine(entity.Name()) << " (UUID: " << uint64_t(entity.GetUUID()) << ")\n"
		<< "Components:\n\n";
	WriteSections(out, entity);
	return out.str();
}

} // namespace Vorna
