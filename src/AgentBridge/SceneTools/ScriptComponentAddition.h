#pragma once

#include "Vorna/Core/UUID.h"

#include <optional>
#include <string>
#include <vector>

namespace Vorna {

class Entity;

// The class an agent names for a new script: the first class of `classes` (the client table in its
// fixed order) whose full name, or whose part after the last ".", equals `name` exactly. nullopt
// when none does.
std::optional<UUID> FindScriptClassByName(const std::string& name, const std::vector<UUID>& classes);

// The add_component back end for "Script": gives the entity the named client class with its
// fields at their defaults, records the addition (with the field values) for undo, and replies
// with the class's public fields and the asset references still to be set. Main thread.
std::string AddScriptComponent(Entity& entity, const std::string& className);

} // namespace Vorna
