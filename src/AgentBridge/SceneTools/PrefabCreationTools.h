#pragma once

#include "Vorna/Core/Ref.h"

#include <string>

namespace Vorna {

class Scene;

// The agent tool that saves an entity as a prefab asset under the project's "Prefabs" folder and
// links the entity to it. Main thread.
class PrefabCreationTools
{
public:
	static std::string CreatePrefabFromEntity(Ref<Scene> scene, const std::string& entityID, const std::string& prefabName);
};

} // namespace Vorna
