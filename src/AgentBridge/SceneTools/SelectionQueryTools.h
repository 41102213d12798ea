#pragma once

#include "Vorna/Core/Ref.h"

#include <string>

namespace Vorna {

class Scene;

// The agent tool that lists what the user (or an agent) has selected. Main thread.
class SelectionQueryTools
{
public:
	// The scene's selected entities in selection order, one "- name (UUID: id)" line each; a
	// selected UUID whose entity is gone is listed as "[Invalid Entity]". Reads only; its short
	// answers for no scene and an empty selection carry no status word.
	static std::string GetSelectedEntities(Ref<Scene> scene);
};

} // namespace Vorna
