#include "AgentBridge/SceneTools/ComponentManagementTools.h"

#include "AgentBridge/SceneTools/MeshAssetCheck.h"

#include "AgentBridge/SceneTools/SceneToolText.h"
#include "AgentBridge/SceneTools/ScriptComponentAddition.h"
#include "Vorna/Asset/AssetManager/EditorAssetManager.h"
#include "Vorna/Editor/ComponentState.h"
#include "Vorna/Editor/EditorStack.h"
#include "Vorna/Editor/ScriptComponentState.h"
#include "Vorna/Physics/Mujoco/MujocoProxySelection.h"
#include "Vorna/Project/Project.h"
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

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include <array>
#include <optional>
#include <string_view>
#include <type_traits>

namespace Vorna {

using SceneToolText::NoActiveScene;
using SceneToolText::ResolveEntity;

namespace {

constexpr std::string_view ComponentSuffix = "Component";

std::string UnknownComponentType(const std::string& componentType)
{
	return "ERROR: Unknown component type '" + componentType
		+ "'. Supported types: StaticMesh, Submesh, RigidBody, BoxCollider, SphereCollider, CapsuleCollider, DirectionalLight, PointLight, "
		  "SpotLight, SkyLight, Camera, Script, Text, CharacterController, Animation, MujocoBoxCollider, MujocoSphereCollider, "
		  "MujocoCapsuleCollider, MujocoCylinderCollider, MujocoMeshCollider, MujocoJoint";
}

std::string AlreadyPresent(std::string_view fullName) { return "ALREADY_PRESENT: Entity already has " + std::string(fullName); }

// "SUCCESS: Added <N> to entity '<name>'" followed by `tail`.
std::string Added(std::string_view fullName, const Entity& entity, std::string_view tail)
{
	return "SUCCESS: Added " + std::string(fullName) + " to entity '" + entity.Name() + "'" + std::string(tail);
}

// --- Mesh handles ---------------------------------------------------------------------------

struct MeshAsset
{
	UUID Handle = 0;
	std::string Name; // the asset file's stem
	std::string Error; // the complete reply of a failed check; empty on success
};

// The mesh asset that `handleText` names, which must be registered in the active project as an
// asset of type `expected`. A texture or any other asset under a mesh component would reach the
// renderer and the MuJoCo builder as a mesh, so other types are refused.
MeshAsset ValidateMeshAsset(const std::string& handleText, AssetType expected)
{
	MeshAsset mesh;
	uint64_t handle = 0;
	if (!SceneToolText::ParseAssetHandle(handleText, handle))
	{
		mesh.Error = "ERROR: Invalid mesh handle format: " + handleText;
		return mesh;
	}
	mesh.Handle = handle;

	if (!Project::GetEditorAssetManager())
	{
		mesh.Error = "ERROR: No active project";
		return mesh;
	}
	AssetMetadata metadata;
	mesh.Error = CheckMeshAssetHandle(mesh.Handle, handleText, expected, metadata);
	mesh.Name = metadata.FilePath.stem().string();
	return mesh;
}

// StaticMeshComponent and SubmeshComponent, whose handle field is `Handle`.
template<typename T, UUID T::*Handle>
std::string AddMeshComponent(Entity& entity, const std::string& handleText, std::string_view fullName, AssetType expected)
{
	if (entity.HasComponent<T>())
		return AlreadyPresent(fullName);
	if (handleText.empty())
	{
		entity.AddComponent<T>();
		EditorStack::Get().PushComponent<T>(entity);
		return Added(fullName, entity, " (no mesh assigned)");
	}

	// Checked before the component exists, so a refusal leaves nothing to take back.
	const MeshAsset mesh = ValidateMeshAsset(handleText, expected);
	if (!mesh.Error.empty())
		return mesh.Error;
	entity.AddComponent<T>().*Handle = mesh.Handle;
	EditorStack::Get().PushComponent<T>(entity);
	return "SUCCESS: Added " + std::string(fullName) + " with mesh '" + mesh.Name + "' (Handle: " + handleText + ") to entity '"
		+ entity.Name() + "'";
}

// --- Helpers with a setup step --------------------------------------------------------------

// A component of a type without a setup step, with the defaults its reply tail names.
template<typename T>
std::string AddWithDefaults(Entity& entity, std::string_view fullName, std::string_view tail)
{
	if (entity.HasComponent<T>())
		return AlreadyPresent(fullName);
	entity.AddComponent<T>();
	EditorStack::Get().PushComponent<T>(entity);
	return Added(fullName, entity, tail);
}

// A camera placed away from the origin with no rotation of its own would look down -Z past the
// scene: it is turned toward the origin. The turn is recorded as its own step, below the camera's.
void OrientTowardOrigin(Entity& entity)
{
	TransformComponent& transform = entity.GetComponent<TransformComponent>();
	if (transform.GetRotationEuler() != glm::vec3(0.0f) || glm::length(transform.Translation) <= 0.01f)
		return;
	TransformComponent before = transform;
	transform.SetRotation(glm::quatLookAtRH(glm::normalize(-transform.Translation), glm::vec3(0.0f, 1.0f, 0.0f)));
	EditorStack::Get().PushComponent<TransformComponent>(entity, before);
}

std::string AddCamera(Entity& entity, const std::string& projection)
{
	if (entity.HasComponent<CameraComponent>())
		return AlreadyPresent("CameraComponent");
	const bool orthographic = projection == "Orthographic" || projection == "orthographic";
	const SceneCamera::ProjectionType type = orthographic ? SceneCamera::ProjectionType::Orthographic : SceneCamera::ProjectionType::Perspective;

	CameraComponent& camera = entity.AddComponent<CameraComponent>();
	// Drawing and the scene file read the camera's own type; the component's copy is kept equal.
	camera.ProjectionType = type;
	camera.Camera.SetProjectionType(type);
	OrientTowardOrigin(entity);
	EditorStack::Get().PushComponent<CameraComponent>(entity);

	const char* details = orthographic ? "(ProjectionType: Orthographic, Size: 10.0, Primary: true)" : "(ProjectionType: Perspective, FOV: 45.0, Primary: true)";
	return Added("CameraComponent", entity, std::string(" ") + details + ". Camera auto-oriented toward scene origin.");
}

std::string AddText(Entity& entity, const std::string& text)
{
	if (entity.HasComponent<TextComponent>())
		return AlreadyPresent("TextComponent");
	TextComponent& component = entity.AddComponent<TextComponent>();
	if (!text.empty())
		component.TextString = text;
	EditorStack::Get().PushComponent<TextComponent>(entity);
	return text.empty() ? Added("TextComponent", entity, " (Color: white, MaxWidth: 10.0)") : Added("TextComponent", entity, " with text: '" + text + "'");
}

// A mesh collider is built from its mesh's convex decomposition, whose settings it needs.
void EnsurePhysicsDecomposition(Entity& entity)
{
	if (entity.HasComponent<PhysicsDecompositionComponent>())
		return;
	entity.AddComponent<PhysicsDecompositionComponent>();
	EditorStack::Get().PushComponent<PhysicsDecompositionComponent>(entity);
}

std::string AddMujocoMeshCollider(Entity& entity, const std::string& handleText)
{
	if (entity.HasComponent<MujocoMeshColliderComponent>())
		return AlreadyPresent("MujocoMeshColliderComponent");
	MeshAsset mesh;
	if (!handleText.empty())
	{
		mesh = ValidateMeshAsset(handleText, AssetType::StaticMesh);
		if (!mesh.Error.empty())
			return mesh.Error;
	}

	MujocoMeshColliderComponent& collider = entity.AddComponent<MujocoMeshColliderComponent>();
	if (!handleText.empty())
		collider.StaticMesh = mesh.Handle;
	EditorStack::Get().PushComponent<MujocoMeshColliderComponent>(entity);
	EnsurePhysicsDecomposition(entity);

	if (handleText.empty())
		return "SUCCESS: Added MujocoMeshColliderComponent (+ PhysicsDecompositionComponent) to entity '" + entity.Name()
			+ "' (no mesh assigned, Density: 500)";
	return "SUCCESS: Added MujocoMeshColliderComponent with mesh '" + mesh.Name + "' (+ PhysicsDecompositionComponent) to entity '"
		+ entity.Name() + "' (Density: 500)";
}

using JointType = MujocoJointComponent::JointType;

struct JointSpelling
{
	std::string_view Text;
	JointType Type;
	std::string_view Label;
};

constexpr std::array<JointSpelling, 8> JointSpellings = { {
	{ "free", JointType::Free, "Free" },
	{ "Free", JointType::Free, "Free" },
	{ "ball", JointType::Ball, "Ball" },
	{ "Ball", JointType::Ball, "Ball" },
	{ "slide", JointType::Slide, "Slide" },
	{ "Slide", JointType::Slide, "Slide" },
	{ "hinge", JointType::Hinge, "Hinge" },
	{ "Hinge", JointType::Hinge, "Hinge" },
} };

std::string_view JointLabel(JointType type)
{
	for (const JointSpelling& spelling : JointSpellings)
	{
		if (spelling.Type == type)
			return spelling.Label;
	}
	return "Unknown";
}

std::string AddMujocoJoint(Entity& entity, const std::string& jointType)
{
	if (entity.HasComponent<MujocoJointComponent>())
		return AlreadyPresent("MujocoJointComponent");
	const JointSpelling* spelling = nullptr;
	for (const JointSpelling& candidate : JointSpellings)
	{
		if (candidate.Text == jointType)
			spelling = &candidate;
	}
	if (!jointType.empty() && !spelling)
		return "ERROR: Unknown joint type '" + jointType + "'. Supported: free, ball, slide, hinge";

	MujocoJointComponent& joint = entity.AddComponent<MujocoJointComponent>();
	if (spelling)
		joint.Type = spelling->Type;
	EditorStack::Get().PushComponent<MujocoJointComponent>(entity);
	return Added("MujocoJointComponent", entity, " (Type: " + std::string(JointLabel(joint.Type)) + ", Axis: 0,1,0, Damping: 1.0)");
}

// --- Removal --------------------------------------------------------------------------------

// Records the removal with a copy of the component (mesh components get a material table of their
// own through the copy), then removes it.
template<typename T>
std::string RemoveByType(Entity& entity, std::string_view fullName)
{
	if (!entity.HasComponent<T>())
		return "ERROR: Entity does not have " + std::string(fullName);
	T copy = entity.GetComponent<T>();
	if constexpr (std::is_same_v<T, ScriptComponent>)
		EditorStack::Get().Emplace<ScriptComponentState>(entity, copy, ComponentStateMode::Removed);
	else
		EditorStack::Get().PushComponent<T>(entity, copy, ComponentStateMode::Removed);
	entity.RemoveComponent<T>();
	return "SUCCESS: Removed " + std::string(fullName) + " from entity '" + entity.Name() + "'";
}

// --- The accepted types ---------------------------------------------------------------------

using AddFunction = std::string (*)(Entity& entity, const std::string& argument);
using RemoveFunction = std::string (*)(Entity& entity, std::string_view fullName);

struct ComponentKind
{
	std::string_view ShortName;
	AddFunction Add;
	RemoveFunction Remove;
	bool IsLight = false;
};

template<typename T>
constexpr ComponentKind Kind(std::string_view shortName, AddFunction add, bool isLight = false)
{
	return { shortName, add, &RemoveByType<T>, isLight };
}

// In the order the unknown-type reply lists them.
const std::array<ComponentKind, 21> ComponentKinds = { {
	Kind<StaticMeshComponent>("StaticMesh",
		[](Entity& e, const std::string& handle) {
			return AddMeshComponent<StaticMeshComponent, &StaticMeshComponent::StaticMesh>(e, handle, "StaticMeshComponent", AssetType::StaticMesh);
		}),
	Kind<SubmeshComponent>("Submesh",
		[](Entity& e, const std::string& handle) {
			return AddMeshComponent<SubmeshComponent, &SubmeshComponent::Mesh>(e, handle, "SubmeshComponent", AssetType::Mesh);
		}),
	Kind<RigidBodyComponent>("RigidBody",
		[](Entity& e, const std::string&) { return AddWithDefaults<RigidBodyComponent>(e, "RigidBodyComponent", " (BodyType: Static, Mass: 1.0)"); }),
	Kind<BoxColliderComponent>("BoxCollider",
		[](Entity& e, const std::string&) { return AddWithDefaults<BoxColliderComponent>(e, "BoxColliderComponent", " (HalfSize: 0.5, 0.5, 0.5)"); }),
	Kind<SphereColliderComponent>("SphereCollider",
		[](Entity& e, const std::string&) { return AddWithDefaults<SphereColliderComponent>(e, "SphereColliderComponent", " (Radius: 0.5)"); }),
	Kind<CapsuleColliderComponent>("CapsuleCollider",
		[](Entity& e, const std::string&) {
			return AddWithDefaults<CapsuleColliderComponent>(e, "CapsuleColliderComponent", " (Radius: 0.5, HalfHeight: 0.5)");
		}),
	Kind<DirectionalLightComponent>("DirectionalLight",
		[](Entity& e, const std::string&) {
			return AddWithDefaults<DirectionalLightComponent>(e, "DirectionalLightComponent", " (Intensity: 1.0, Radiance: white)");
		},
		true),
	Kind<PointLightComponent>("PointLight",
		[](Entity& e, const std::string&) {
			return AddWithDefaults<PointLightComponent>(e, "PointLightComponent", " (Intensity: 1.0, Radius: 10.0, Radiance: white)");
		},
		true),
	Kind<SpotLightComponent>("SpotLight",
		[](Entity& e, const std::string&) {
			return AddWithDefaults<SpotLightComponent>(e, "SpotLightComponent", " (Intensity: 1.0, Range: 10.0, Angle: 60.0)");
		},
		true),
	Kind<SkyLightComponent>("SkyLight",
		[](Entity& e, const std::string&) { return AddWithDefaults<SkyLightComponent>(e, "SkyLightComponent", " (Intensity: 1.0, DynamicSky: true)"); },
		true),
	Kind<CameraComponent>("Camera", &AddCamera),
	Kind<ScriptComponent>("Script", &AddScriptComponent),
	Kind<TextComponent>("Text", &AddText),
	Kind<CharacterControllerComponent>("CharacterController",
		[](Entity& e, const std::string&) { return AddWithDefaults<CharacterControllerComponent>(e, "CharacterControllerComponent", ""); }),
	Kind<AnimationComponent>("Animation", [](Entity& e, const std::string&) { return AddWithDefaults<AnimationComponent>(e, "AnimationComponent", ""); }),
	Kind<MujocoBoxColliderComponent>("MujocoBoxCollider",
		[](Entity& e, const std::string&) {
			return AddWithDefaults<MujocoBoxColliderComponent>(e, "MujocoBoxColliderComponent",
				" (Dynamic: true, Density: 500, Friction: 1.0/0.1/0.01). Size comes from entity scale.");
		}),
	Kind<MujocoSphereColliderComponent>("MujocoSphereCollider",
		[](Entity& e, const std::string&) {
			return AddWithDefaults<MujocoSphereColliderComponent>(e, "MujocoSphereColliderComponent", " (Dynamic: true, Radius: 0.5, Density: 500)");
		}),
	Kind<MujocoCapsuleColliderComponent>("MujocoCapsuleCollider",
		[](Entity& e, const std::string&) {
			return AddWithDefaults<MujocoCapsuleColliderComponent>(e, "MujocoCapsuleColliderComponent",
				" (Dynamic: true, Radius: 0.5, HalfHeight: 0.5, Density: 500)");
		}),
	Kind<MujocoCylinderColliderComponent>("MujocoCylinderCollider",
		[](Entity& e, const std::string&) {
			return AddWithDefaults<MujocoCylinderColliderComponent>(e, "MujocoCylinderColliderComponent",
				" (Dynamic: true, Radius: 0.5, HalfHeight: 0.5, Density: 500)");
		}),
	Kind<MujocoMeshColliderComponent>("MujocoMeshCollider", &AddMujocoMeshCollider),
	Kind<MujocoJointComponent>("MujocoJoint", &AddMujocoJoint),
} };

// The kind an exact, case-sensitive spelling names: the short name or the short name followed by
// "Component"; null for anything else.
const ComponentKind* FindKind(std::string_view name)
{
	for (const ComponentKind& kind : ComponentKinds)
	{
		if (name == kind.ShortName)
			return &kind;
		if (name.size() == kind.ShortName.size() + ComponentSuffix.size() && name.starts_with(kind.ShortName) && name.ends_with(ComponentSuffix))
			return &kind;
	}
	return nullptr;
}

std::string FullName(const ComponentKind& kind) { return std::string(kind.ShortName) + std::string(ComponentSuffix); }

// The entity's light, the first of the four light types it has; empty when none.
std::string_view ExistingLight(const Entity& entity)
{
	if (entity.HasComponent<DirectionalLightComponent>())
		return "DirectionalLight";
	if (entity.HasComponent<PointLightComponent>())
		return "PointLight";
	if (entity.HasComponent<SpotLightComponent>())
		return "SpotLight";
	if (entity.HasComponent<SkyLightComponent>())
		return "SkyLight";
	return {};
}

// A camera and a light never share an entity, and an entity holds one light at most. The refusal
// reply, or nothing when the addition may go ahead.
std::optional<std::string> CompositionRefusal(const Entity& entity, const ComponentKind& kind, const std::string& componentType)
{
	const std::string_view light = ExistingLight(entity);
	if (kind.ShortName == "Camera" && !light.empty())
	{
		return "ERROR: Cannot add Camera to entity '" + entity.Name() + "' because it already has a " + std::string(light)
			+ " component. Cameras and lights must be on separate entities. Use create_entity to make a new entity for the camera. See "
			  "read_doc(\"entity-composition\") for details.";
	}
	if (!kind.IsLight)
		return std::nullopt;
	if (entity.HasComponent<CameraComponent>())
	{
		return "ERROR: Cannot add " + componentType + " to entity '" + entity.Name()
			+ "' because it already has a Camera. Lights and cameras must be on separate entities. Use create_entity to make a new entity "
			  "for the light. See read_doc(\"entity-composition\") for details.";
	}
	if (!light.empty())
	{
		return "ERROR: Cannot add " + componentType + " to entity '" + entity.Name() + "' because it already has a " + std::string(light)
			+ ". Each light should be its own entity. Use create_entity to make a new entity for the additional light.";
	}
	return std::nullopt;
}

// --- MuJoCo bodies --------------------------------------------------------------------------

struct ColliderShape
{
	std::string_view Shape;
	std::string_view ColliderType;
};

constexpr std::array<ColliderShape, 6> ColliderShapes = { {
	{ "", "MujocoBoxCollider" },
	{ "box", "MujocoBoxCollider" },
	{ "sphere", "MujocoSphereCollider" },
	{ "capsule", "MujocoCapsuleCollider" },
	{ "cylinder", "MujocoCylinderCollider" },
	{ "mesh", "MujocoMeshCollider" },
} };

// The nearest ancestor that is a MuJoCo collider body; the null entity when none is.
Entity ColliderAncestor(const Entity& entity)
{
	for (Entity ancestor = entity.GetParent(); ancestor; ancestor = ancestor.GetParent())
	{
		if (MujocoProxySelection::IsProxy(ancestor))
			return ancestor;
	}
	return {};
}

bool IsError(std::string_view reply) { return reply.starts_with("ERROR"); }

} // namespace

std::string ComponentManagementTools::AddComponent(Ref<Scene> scene, const std::string& entityID, const std::string& componentType, const std::string& meshHandle)
{
	if (!scene)
		return NoActiveScene;
	auto [entity, error] = ResolveEntity(scene, entityID);
	if (!error.empty())
		return error;

	const ComponentKind* kind = FindKind(componentType);
	if (!kind)
		return UnknownComponentType(componentType);
	if (std::optional<std::string> refusal = CompositionRefusal(entity, *kind, componentType))
		return *refusal;
	return kind->Add(entity, meshHandle);
}

std::string ComponentManagementTools::RemoveComponent(Ref<Scene> scene, const std::string& entityID, const std::string& componentType)
{
	if (!scene)
		return NoActiveScene;
	auto [entity, error] = ResolveEntity(scene, entityID);
	if (!error.empty())
		return error;

	const ComponentKind* kind = FindKind(componentType);
	if (!kind)
		return UnknownComponentType(componentType);
	return kind->Remove(entity, FullName(*kind));
}

std::string ComponentManagementTools::MakeMujocoDynamicBody(Ref<Scene> scene, const std::string& entityID, const std::string& shape, bool isStatic)
{
	if (!scene)
		return NoActiveScene;
	const ColliderShape* match = nullptr;
	for (const ColliderShape& candidate : ColliderShapes)
	{
		if (candidate.Shape == shape)
			match = &candidate;
	}
	if (!match)
		return "ERROR: Unknown MuJoCo collider shape '" + shape + "'. Supported: box, sphere, capsule, cylinder, mesh.";
	auto [entity, error] = ResolveEntity(scene, entityID);
	if (!error.empty())
		return error;

	const std::string collider(match->ColliderType);
	const std::string name = entity.Name();
	const std::string colliderReply = AddComponent(scene, entityID, collider, "");
	if (IsError(colliderReply))
		return "ERROR: failed to add " + collider + " - " + colliderReply;

	// The two bodies MuJoCo would build differently from what the reply names are reported as
	// PARTIAL: the components are in place, but the body is not what was asked for.
	const MujocoJointComponent* existingJoint = entity.TryGetComponent<MujocoJointComponent>();
	if (isStatic)
	{
		if (existingJoint && existingJoint->Type == JointType::Free)
		{
			return "PARTIAL: '" + name + "' has " + collider + " but also a free MujocoJoint, so it stays a DYNAMIC MuJoCo body. Remove its "
				"MujocoJoint (remove_component) to weld it to the world.";
		}
		return "SUCCESS: Configured '" + name + "' as a STATIC MuJoCo body (" + collider + " only - welded to the world).";
	}

	const std::string jointReply = AddComponent(scene, entityID, "MujocoJoint", "free");
	if (IsError(jointReply))
	{
		return "PARTIAL: added " + collider + " but failed to add MujocoJoint - " + jointReply
			+ " The entity is currently a static body. Add a free MujocoJoint manually to make it dynamic.";
	}
	const MujocoJointComponent& joint = entity.GetComponent<MujocoJointComponent>();
	if (joint.Type != JointType::Free)
	{
		return "PARTIAL: '" + name + "' has " + collider + " but its existing MujocoJoint is of type " + std::string(JointLabel(joint.Type))
			+ ", not free, so it is not a free-moving body. Change the joint's type to free, or remove the joint (remove_component) and call "
			  "make_mujoco_dynamic_body again.";
	}
	if (Entity ancestor = ColliderAncestor(entity))
	{
		return "PARTIAL: '" + name + "' has " + collider + " and a free MujocoJoint, but its ancestor '" + ancestor.Name()
			+ "' is a MuJoCo collider body, and MuJoCo drops free joints on child bodies: it moves with that body instead. Unparent it "
			  "(unparent_entity) to make it a DYNAMIC body of its own.";
	}
	return "SUCCESS: Configured '" + name + "' as a DYNAMIC MuJoCo body (" + collider + " + MujocoJoint type=free).";
}

} // namespace Vorna
