#include "AgentBridge/Tools/PropertySetterRoute.h"

#include "Vorna/Scene/Scene.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

namespace Vorna {

TEST(PropertySetterRouteTest, EveryListedNameReachesItsSetterWithOrWithoutTheSuffix)
{
	const struct
	{
		const char* Name;
		PropertySetterKind Setter;
	} routes[] = {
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
	};
	for (const auto& route : routes)
	{
		EXPECT_EQ(RoutePropertySetter(route.Name), route.Setter) << route.Name;
		EXPECT_EQ(RoutePropertySetter(std::string(route.Name) + "Component"), route.Setter) << route.Name;
	}
}

TEST(PropertySetterRouteTest, OtherNamesReachNoSetter)
{
	for (const char* name : { "", "Component", "transform", "TRANSFORM", "Transform ", "AreaLight", "MujocoBody", "TransformComponentComponent" })
		EXPECT_EQ(RoutePropertySetter(name), std::nullopt) << "'" << name << "'";
}

TEST(PropertySetterRouteTest, AnUnroutedNameIsRefusedBeforeTheSceneIsLookedAt)
{
	EXPECT_THAT(SetEntityPropertyThroughSetter(nullptr, "Crate", "transform", "Translation", "1 2 3"),
		testing::StartsWith("ERROR: Unknown or unsupported component 'transform'. Supported: Transform, RigidBody, "));
	EXPECT_EQ(SetEntityPropertyThroughSetter(nullptr, "Crate", "TransformComponent", "Translation", "1 2 3"), "ERROR: No active scene");
}

TEST(PropertySetterRouteTest, TheTransformSetterGetsThePropertyAndValue)
{
	Ref<Scene> scene = Ref<Scene>::Create("Test");
	scene->CreateEntity("Crate");
	EXPECT_EQ(SetEntityPropertyThroughSetter(scene, "Crate", "Transform", "Position", "4 5 6"), "SUCCESS: Set Translation to (4.000000, 5.000000, 6.000000)");
}

} // namespace Vorna
