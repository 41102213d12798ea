#pragma once

#include "Vorna/Core/Identifier.h"

#include <variant>

namespace Vorna {

// The one argument the engine passes to a script method: none ("OnCreate"), the step in seconds
// (the update methods) or a graph event's identifier.
using ScriptArgument = std::variant<std::monostate, float, Identifier>;

} // namespace Vorna
