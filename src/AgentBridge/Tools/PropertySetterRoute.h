#pragma once

#include "Vorna/Core/Ref.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace Vorna {

class Scene;

// The seven property setters of the agent tools.
enum class PropertySetterKind : uint8_t
{
	Transform,
	Physics,
	Mesh,
	Light,
	Script,
	Misc,
	Mujoco
};

// The setter that serves a component-type name: its short name or its full type name (the short
// name followed by "Component"), compared exactly and case-sensitively. Nothing for any other name.
std::optional<PropertySetterKind> RoutePropertySetter(std::string_view componentName);

// Sets one property through the setter that serves `componentName` and returns its reply. A name
// no setter serves is refused before the scene is looked at. Main thread.
std::string SetEntityPropertyThroughSetter(const Ref<Scene>& scene, const std::string& entityID, const std::string& componentName,
	const std::string& propertyName, const std::string& value);

} // namespace Vorna
