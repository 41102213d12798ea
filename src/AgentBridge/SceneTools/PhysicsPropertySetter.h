#pragma once

#include "Vorna/Core/Ref.h"

#include <string>

namespace Vorna {

class Scene;

// Sets one property of an entity's RigidBody, BoxCollider, SphereCollider or CapsuleCollider component (named with or without "Component") from an
// agent's text. Replies "SUCCESS: ..." or "ERROR: ..."; an error changes nothing. Main thread.
class PhysicsPropertySetter
{
public:
	static std::string SetProperty(Ref<Scene> scene, const std::string& entity, const std::string& componentType, const std::string& property, const std::string& value);
};

} // namespace Vorna
