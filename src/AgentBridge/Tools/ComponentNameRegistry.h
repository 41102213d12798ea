#pragma once

#include <array>
#include <optional>
#include <string_view>

namespace Vorna {

class Entity;

// The component names agent tools accept (search filters, messages) and the component each stands
// for: the engine type is the name followed by "Component". Constant tables only; any thread,
// except HasByName, which reads the entity's scene on the main thread.
class ComponentNameRegistry
{
public:
	// In this order in every message that lists them.
	static constexpr std::array<std::string_view, 31> k_ComponentNames = {
		"StaticMesh", "Submesh", "Mesh", "Camera", "Script", "Prefab", "RigidBody", "CharacterController", "BoxCollider",
		"SphereCollider", "CapsuleCollider", "MeshCollider", "DirectionalLight", "PointLight", "SpotLight", "SkyLight",
		"AreaLight", "Text", "SpriteRenderer", "TileRenderer", "Animation", "RobotController", "MujocoScene", "MujocoBody",
		"MujocoGeom", "MujocoJoint", "MujocoBoxCollider", "MujocoSphereCollider", "MujocoCapsuleCollider",
		"MujocoCylinderCollider", "MujocoMeshCollider"
	};

	// The canonical name `name` stands for: itself, or itself without one "Component" ending; exact
	// case. Nothing for any other spelling.
	static std::optional<std::string_view> Canonicalize(std::string_view name);
	// Whether the entity, which must be valid, has the component of the canonical `name`; false for
	// a name that is not canonical.
	static bool HasByName(const Entity& entity, std::string_view name);
};

} // namespace Vorna
