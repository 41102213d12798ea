#include "AgentBridge/SceneTools/MujocoPropertySetter.h"

#include "AgentBridge/SceneTools/MeshAssetCheck.h"
#include "AgentBridge/SceneTools/PushUndoIfChanged.h"
#include "AgentBridge/SceneTools/SceneToolText.h"
#include "AgentBridge/Tools/AgentHelpers.h"
#include "Vorna/Asset/AssetMetadata.h"
#include "Vorna/Scene/EntityTemplates.h"
#include "Vorna/Scene/MujocoComponents.h"
#include "Vorna/Scene/Scene.h"

#include <array>
#include <string_view>
#include <type_traits>
#include <utility>

// Values are stored as parsed: no clamping, no range checks, no unit conversion. A model that is
// already built keeps the values it was built with; the next build reads the new ones.

namespace Vorna {

namespace {

using SceneToolText::SetBoolField;
using SceneToolText::SetFloatField;
using SceneToolText::SetIntField;
using SceneToolText::SetVec3Field;

// 0 clears the collider's mesh; any other handle must name a registered static mesh, since the
// decomposer can make hulls of nothing else.
std::string SetColliderMesh(UUID& field, const std::string& value)
{
	uint64_t handle = 0;
	if (!SceneToolText::ParseAssetHandle(value, handle))
		return "ERROR: Invalid asset handle format for StaticMesh";
	if (handle != 0)
	{
		AssetMetadata metadata;
		if (std::string error = CheckMeshAssetHandle(handle, value, AssetType::StaticMesh, metadata); !error.empty())
			return error;
	}
	field = UUID(handle);
	return "SUCCESS: Set StaticMesh to " + value;
}

template<typename T>
constexpr bool HasRadius = requires(T& c) { c.Radius; };
template<typename T>
constexpr bool HasHalfHeight = requires(T& c) { c.HalfHeight; };
template<typename T>
constexpr bool HasStaticMesh = requires(T& c) { c.StaticMesh; };

template<typename T>
std::string SetColliderProperty(T& collider, const std::string& property, const std::string& value)
{
	if (property == "Density")
		return SetFloatField("Density", value, collider.Density);
	if constexpr (HasRadius<T>)
	{
		if (property == "Radius")
			return SetFloatField("Radius", value, collider.Radius);
	}
	if constexpr (HasHalfHeight<T>)
	{
		if (property == "HalfHeight")
			return SetFloatField("HalfHeight", value, collider.HalfHeight);
	}
	if (property == "Friction")
		return SetVec3Field("Friction", value, collider.Friction, "'slide torsion roll' (e.g., '1.0 0.1 0.01')");
	if (property == "Contype")
		return SetIntField("Contype", value, collider.Contype);
	if (property == "Conaffinity")
		return SetIntField("Conaffinity", value, collider.Conaffinity);
	if constexpr (HasStaticMesh<T>)
	{
		if (property == "StaticMesh")
			return SetColliderMesh(collider.StaticMesh, value);
	}
	return std::string();
}

// Only the two spellings each that agents are told about; "HINGE" is refused.
bool ParseJointType(const std::string& value, MujocoJointComponent::JointType& out)
{
	using JointType = MujocoJointComponent::JointType;
	static constexpr std::array<std::pair<std::string_view, JointType>, 8> Names = { {
		{ "free", JointType::Free },
		{ "Free", JointType::Free },
		{ "ball", JointType::Ball },
		{ "Ball", JointType::Ball },
		{ "slide", JointType::Slide },
		{ "Slide", JointType::Slide },
		{ "hinge", JointType::Hinge },
		{ "Hinge", JointType::Hinge },
	} };
	for (const auto& [name, type] : Names)
	{
		if (name == value)
		{
			out = type;
			return true;
		}
	}
	return false;
}

std::string SetJointProperty(MujocoJointComponent& joint, const std::string& property, const std::string& value)
{
	constexpr const char* VectorExample = "'x y z' (e.g., '0.0 1.0 0.0')";
	if (property == "Type")
	{
		if (!ParseJointType(value, joint.Type))
			return "ERROR: Invalid joint type '" + value + "'. Valid types: free, ball, slide, hinge";
		return "SUCCESS: Set Type to " + value;
	}
	if (property == "Position")
		return SetVec3Field("Position", value, joint.Position, VectorExample);
	if (property == "Axis")
		return SetVec3Field("Axis", value, joint.Axis, VectorExample);
	// The flag form of every other setter: a word it does not know is refused rather than silently
	// read as false.
	if (property == "Limited")
		return SetBoolField("Limited", value, joint.Limited);
	if (property == "LimitMin")
		return SetFloatField("LimitMin", value, joint.LimitMin);
	if (property == "LimitMax")
		return SetFloatField("LimitMax", value, joint.LimitMax);
	if (property == "Stiffness")
		return SetFloatField("Stiffness", value, joint.Stiffness);
	if (property == "Damping")
		return SetFloatField("Damping", value, joint.Damping);
	if (property == "Armature")
		return SetFloatField("Armature", value, joint.Armature);
	return std::string();
}

// One editable component type: its names and the list its unknown-property reply offers.
template<typename T>
struct EditableComponent
{
	std::string_view ShortName;
	std::string_view TypeName;
	std::string_view Available;
};

template<typename T>
std::string SetOn(Entity& entity, const EditableComponent<T>& component, const std::string& property, const std::string& value)
{
	return PushUndoIfChanged<T>(entity, [&]() -> std::string {
		T* target = entity.TryGetComponent<T>();
		if (!target)
			return "ERROR: Entity does not have " + std::string(component.TypeName);
		std::string reply;
		if constexpr (std::is_same_v<T, MujocoJointComponent>)
			reply = SetJointProperty(*target, property, value);
		else
			reply = SetColliderProperty(*target, property, value);
		if (reply.empty())
			return "ERROR: Unknown property '" + property + "' for " + std::string(component.TypeName) + ". Available: " + std::string(component.Available);
		return reply;
	});
}

constexpr EditableComponent<MujocoBoxColliderComponent> Box{ "MujocoBoxCollider", "MujocoBoxColliderComponent", "Density, Friction, Contype, Conaffinity" };
constexpr EditableComponent<MujocoSphereColliderComponent> Sphere{ "MujocoSphereCollider", "MujocoSphereColliderComponent",
	"Density, Radius, Friction, Contype, Conaffinity" };
constexpr EditableComponent<MujocoCapsuleColliderComponent> Capsule{ "MujocoCapsuleCollider", "MujocoCapsuleColliderComponent",
	"Density, Radius, HalfHeight, Friction, Contype, Conaffinity" };
constexpr EditableComponent<MujocoCylinderColliderComponent> Cylinder{ "MujocoCylinderCollider", "MujocoCylinderColliderComponent",
	"Density, Radius, HalfHeight, Friction, Contype, Conaffinity" };
constexpr EditableComponent<MujocoMeshColliderComponent> MeshCollider{ "MujocoMeshCollider", "MujocoMeshColliderComponent",
	"StaticMesh, Density, Friction, Contype, Conaffinity" };
constexpr EditableComponent<MujocoJointComponent> Joint{ "MujocoJoint", "MujocoJointComponent",
	"Type, Position, Axis, Limited, LimitMin, LimitMax, Stiffness, Damping, Armature" };

template<typename T>
bool Names(const EditableComponent<T>& component, const std::string& name)
{
	return SceneToolText::IsComponentName(name, component.ShortName);
}

} // namespace

std::string MujocoPropertySetter::SetProperty(Ref<Scene> scene, const std::string& entity, const std::string& componentType, const std::string& property,
	const std::string& value)
{
	if (!scene)
		return SceneToolText::NoActiveScene;
	auto [target, error] = AgentHelpers::ResolveEntity(scene, entity);
	if (!error.empty())
		return error;

	if (Names(Box, componentType))
		return SetOn(target, Box, property, value);
	if (Names(Sphere, componentType))
		return SetOn(target, Sphere, property, value);
	if (Names(Capsule, componentType))
		return SetOn(target, Capsule, property, value);
	if (Names(Cylinder, componentType))
		return SetOn(target, Cylinder, property, value);
	if (Names(MeshCollider, componentType))
		return SetOn(target, MeshCollider, property, value);
	if (Names(Joint, componentType))
		return SetOn(target, Joint, property, value);
	return "ERROR: Unknown MuJoCo component '" + componentType
		+ "'. Supported: MujocoBoxCollider, MujocoSphereCollider, MujocoCapsuleCollider, MujocoCylinderCollider, MujocoMeshCollider, MujocoJoint";
}

} // namespace Vorna
