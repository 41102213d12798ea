#pragma once

#include "Vorna/Core/Identifier.h"

#include <cstdint>
#include <variant>

namespace Vorna {

// The one argument the engine passes to a script method: none ("OnCreate"), the step in seconds
// (the update methods), a graph event's identifier or an entity's UUID (the contact callbacks).
using ScriptArgument = std::variant<std::monostate, float, Identifier, uint64_t>;

} // namespace Vorna
