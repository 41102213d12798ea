#pragma once

#include "Vorna/Core/Ref.h"

#include <glm/vec3.hpp>

#include <string>

namespace Vorna {

class Scene;

// Sets one property of an entity's RigidBody, BoxCollider, SphereCollider or CapsuleCollider component (named with or without "Component") from an
// agent's text. Replies "SUCCESS: ..." or "ERROR: ..."; an error changes nothing. Main thread.
class PhysicsPropertySetter
{
public:
	// Each success is one undo step. Values are stored as parsed (no clamping); a physics body a
	// running scene already built keeps its shape until the scene is started again.
	static std::string SetProperty(Ref<Scene> scene, const std::string& entity, const std::string& componentType, const std::string& property, const std::string& value);

	// A collider's centre relative to its entity, "x y z"; the three colliders share it. On a value
	// that is not a vec3 `offset` is left as it was.
	static std::string SetOffsetProperty(const std::string& value, glm::vec3& offset);
};

} // namespace Vorna
