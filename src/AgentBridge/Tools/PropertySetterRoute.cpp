#include "AgentBridge/Tools/PropertySetterRoute.h"

#include "AgentBridge/SceneTools/LightPropertySetter.h"
#include "AgentBridge/SceneTools/MeshPropertySetter.h"
#include "AgentBridge/SceneTools/MiscPropertySetter.h"
#include "AgentBridge/SceneTools/MujocoPropertySetter.h"
#include "AgentBridge/SceneTools/PhysicsPropertySetter.h"
#include "AgentBridge/SceneTools/ScriptPropertySetter.h"
#include "AgentBridge/SceneTools/TransformPropertySetter.h"
#include "Vorna/Scene/Scene.h"

#include <array>
#include <utility>

namespace Vorna {

namespace {

constexpr std::string_view ComponentSuffix = "Component";

constexpr std::array<std::pair<std::string_view, PropertySetterKind>, 22> Routes = { {
	{ "Transform", PropertySetterKind::Transform },
	{ "RigidBody", PropertySetterKind::Physics },
	{ "BoxCollider", PropertySetterKind::Physics },
	{ "SphereCollider", PropertySetterKind::Physics },
	{ "CapsuleCollider", PropertySetterKind::Physics },
	{ "StaticMesh", PropertySetterKind::Mesh },
	{ "Submesh", PropertySetterKind::Mesh },
	{ "PointLight", PropertySetterKind::Light },
	{ "DirectionalLight", PropertySetterKind::Light },
	{ "SpotLight", PropertySetterKind::Light },
	{ "SkyLight", PropertySetterKind::Light },
	{ "Script", PropertySetterKind::Script },
	{ "Camera", PropertySetterKind::Misc },
	{ "SpriteRenderer", PropertySetterKind::Misc },
	{ "Tag", PropertySetterKind::Misc },
	{ "Text", PropertySetterKind::Misc },
	{ "MujocoBoxCollider", PropertySetterKind::Mujoco },
	{ "MujocoSphereCollider", PropertySetterKind::Mujoco },
	{ "MujocoCapsuleCollider", PropertySetterKind::Mujoco },
	{ "MujocoCylinderCollider", PropertySetterKind::Mujoco },
	{ "MujocoMeshCollider", PropertySetterKind::Mujoco },
	{ "MujocoJoint", PropertySetterKind::Mujoco },
} };

std::string RoutingError(const std::string& componentName)
{
	return "ERROR: Unknown or unsupported component '" + componentName
		+ "'. Supported: Transform, RigidBody, Camera, SpriteRenderer, Tag, Text, Script, StaticMesh, Submesh, PointLight, "
		  "DirectionalLight, SpotLight, BoxCollider, SphereCollider, CapsuleCollider, MujocoBoxCollider, MujocoSphereCollider, "
		  "MujocoCapsuleCollider, MujocoCylinderCollider, MujocoMeshCollider, MujocoJoint";
}

} // namespace

std::optional<PropertySetterKind> RoutePropertySetter(std::string_view componentName)
{
	std::string_view shortName = componentName;
	if (shortName.ends_with(ComponentSuffix))
		shortName.remove_suffix(ComponentSuffix.size());
	for (const auto& [name, kind] : Routes)
	{
		if (name == shortName)
			return kind;
	}
	return std::nullopt;
}

std::string SetEntityPropertyThroughSetter(const Ref<Scene>& scene, const std::string& entityID, const std::string& componentName,
	const std::string& propertyName, const std::string& value)
{
	const std::optional<PropertySetterKind> kind = RoutePropertySetter(componentName);
	if (!kind)
		return RoutingError(componentName);

	switch (*kind)
	{
		case PropertySetterKind::Transform: return TransformPropertySetter::SetProperty(scene, entityID, propertyName, value);
		case PropertySetterKind::Physics: return PhysicsPropertySetter::SetProperty(scene, entityID, componentName, propertyName, value);
		case PropertySetterKind::Mesh: return MeshPropertySetter::SetProperty(scene, entityID, componentName, propertyName, value);
		case PropertySetterKind::Light: return LightPropertySetter::SetProperty(scene, entityID, componentName, propertyName, value);
		case PropertySetterKind::Script: return ScriptPropertySetter::SetProperty(scene, entityID, propertyName, value);
		case PropertySetterKind::Misc: return MiscPropertySetter::SetProperty(scene, entityID, componentName, propertyName, value);
		case PropertySetterKind::Mujoco: return MujocoPropertySetter::SetProperty(scene, entityID, componentName, propertyName, value);
	}
	return RoutingError(componentName);
}

} // namespace Vorna
