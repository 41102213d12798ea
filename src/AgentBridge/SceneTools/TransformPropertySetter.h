#pragma once

#include "Vorna/Core/Ref.h"

#include <string>

namespace Vorna {

class Scene;

// Sets one property of an entity's TransformComponent from an agent's text: "Translation" (or
// "Position"), "Rotation" (Euler angles in radians about X, Y, Z) or "Scale", each as three finite
// numbers "x y z". Replies "SUCCESS: Set ..." or "ERROR: ..."; an error changes nothing. Main thread.
class TransformPropertySetter
{
public:
	static std::string SetProperty(Ref<Scene> scene, const std::string& entity, const std::string& property, const std::string& value);
};

} // namespace Vorna
