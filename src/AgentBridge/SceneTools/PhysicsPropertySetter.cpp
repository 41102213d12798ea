#include "AgentBridge/SceneTools/PhysicsPropertySetter.h"

#include "AgentBridge/SceneTools/PushUndoIfChanged.h"
#include "AgentBridge/SceneTools/SceneToolText.h"
#include "Vorna/Scene/PhysicsComponents.h"
#include "Vorna/Scene/Scene.h"

#include <array>
#include <string_view>

namespace Vorna {

namespace {

using namespace SceneToolText;

struct BodyTypeName
{
	std::string_view Lowered;
	std::string_view Shown;
	EBodyType Type;
};

constexpr std::array<BodyTypeName, 3> s_BodyTypes = { {
	{ "static", "Static", EBodyType::Static },
	{ "dynamic", "Dynamic", EBodyType::Dynamic },
	{ "kinematic", "Kinematic", EBodyType::Kinematic },
} };

// Letter case is free; anything else, blanks included, must match.
std::string SetBodyType(const std::string& value, EBodyType& bodyType)
{
	std::string lowered = value;
	for (char& c : lowered)
		c = (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c;
	for (const BodyTypeName& name : s_BodyTypes)
	{
		if (lowered == name.Lowered)
		{
			bodyType = name.Type;
			return "SUCCESS: Set BodyType to " + std::string(name.Shown);
		}
	}
	return "ERROR: Invalid BodyType '" + value + "'. Valid values: Static, Dynamic, Kinematic";
}

std::string SetRigidBody(RigidBodyComponent& body, const std::string& property, const std::string& value)
{
	if (property == "BodyType" || property == "Type")
		return SetBodyType(value, body.BodyType);
	if (property == "Mass")
		return SetFloatField("Mass", value, body.Mass);
	if (property == "LinearDrag")
		return SetFloatField("LinearDrag", value, body.LinearDrag);
	if (property == "AngularDrag")
		return SetFloatField("AngularDrag", value, body.AngularDrag);
	if (property == "DisableGravity")
		return SetBoolField("DisableGravity", value, body.DisableGravity);
	if (property == "IsTrigger")
		return SetBoolField("IsTrigger", value, body.IsTrigger);
	return UnknownProperty(property, "' for RigidBodyComponent. Available: BodyType, Type, Mass, LinearDrag, AngularDrag, DisableGravity, IsTrigger");
}

// "Size" is a second name for the half extents, stored unhalved.
std::string SetBoxCollider(BoxColliderComponent& box, const std::string& property, const std::string& value)
{
	if (property == "HalfSize" || property == "Size")
		return SetVec3Field("HalfSize", value, box.HalfSize, "'x y z' (e.g., '0.5 0.5 0.5')");
	if (property == "Offset")
		return PhysicsPropertySetter::SetOffsetProperty(value, box.Offset);
	return UnknownProperty(property, "' for BoxColliderComponent. Available: HalfSize, Size, Offset");
}

std::string SetSphereCollider(SphereColliderComponent& sphere, const std::string& property, const std::string& value)
{
	if (property == "Radius")
		return SetFloatField("Radius", value, sphere.Radius);
	if (property == "Offset")
		return PhysicsPropertySetter::SetOffsetProperty(value, sphere.Offset);
	return UnknownProperty(property, "' for SphereColliderComponent. Available: Radius, Offset");
}

// "Height" is a second name for the half height, stored unchanged.
std::string SetCapsuleCollider(CapsuleColliderComponent& capsule, const std::string& property, const std::string& value)
{
	if (property == "Radius")
		return SetFloatField("Radius", value, capsule.Radius);
	if (property == "HalfHeight" || property == "Height")
		return SetFloatField("HalfHeight", value, capsule.HalfHeight);
	if (property == "Offset")
		return PhysicsPropertySetter::SetOffsetProperty(value, capsule.Offset);
	return UnknownProperty(property, "' for CapsuleColliderComponent. Available: Radius, HalfHeight, Height, Offset");
}

} // namespace

std::string PhysicsPropertySetter::SetProperty(Ref<Scene> scene, const std::string& entity, const std::string& componentType, const std::string& property, const std::string& value)
{
	if (!scene)
		return NoActiveScene;
	auto [target, error] = ResolveEntity(scene, entity);
	if (!error.empty())
		return error;

	if (IsComponentName(componentType, "RigidBody"))
		return SetComponentProperty(target, "RigidBodyComponent", &SetRigidBody, property, value);
	if (IsComponentName(componentType, "BoxCollider"))
		return SetComponentProperty(target, "BoxColliderComponent", &SetBoxCollider, property, value);
	if (IsComponentName(componentType, "SphereCollider"))
		return SetComponentProperty(target, "SphereColliderComponent", &SetSphereCollider, property, value);
	if (IsComponentName(componentType, "CapsuleCollider"))
		return SetComponentProperty(target, "CapsuleColliderComponent", &SetCapsuleCollider, property, value);
	return "ERROR: Unknown physics component '" + componentType + "'. Supported: RigidBody, BoxCollider, SphereCollider, CapsuleCollider";
}

std::string PhysicsPropertySetter::SetOffsetProperty(const std::string& value, glm::vec3& offset)
{
	return SetVec3Field("Offset", value, offset, "'x y z' (e.g., '0.0 0.0 0.0')");
}

} // namespace Vorna
