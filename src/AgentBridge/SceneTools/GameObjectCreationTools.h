#pragma once

#include "Vorna/Core/Ref.h"

#include <string>

namespace Vorna {

class Scene;

// The agent tools that make and remove whole game objects. Main thread.
class GameObjectCreationTools
{
public:
	// Destroys the entity with all its descendants; they leave the selection. Replies
	// "SUCCESS: Destroyed entity " + `entityId` exactly as passed.
	static std::string DestroyEntity(Ref<Scene> scene, const std::string& entityId);
};

} // namespace Vorna
