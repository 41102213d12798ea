#pragma once

#include "Vorna/Core/Ref.h"

#include <string>

namespace Vorna {

class Scene;

// The agent tools that add and remove components, and the one that turns an entity into a MuJoCo
// body. Replies begin with a status word; a failure changes nothing. Main thread.
class ComponentManagementTools
{
public:
	// Adds a component of `componentType` (short or full type name); `meshHandle` names the mesh of
	// a mesh component.
	static std::string AddComponent(Ref<Scene> scene, const std::string& entityID, const std::string& componentType, const std::string& meshHandle);
	// Removes the entity's component of `componentType`.
	static std::string RemoveComponent(Ref<Scene> scene, const std::string& entityID, const std::string& componentType);
	// Gives the entity a MuJoCo collider of `shape` (box, sphere, capsule, cylinder, mesh) and, unless
	// `isStatic`, a free joint.
	static std::string MakeMujocoDynamicBody(Ref<Scene> scene, const std::string& entityID, const std::string& shape, bool isStatic);
};

} // namespace Vorna
