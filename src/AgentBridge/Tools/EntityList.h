#pragma once

#include "Vorna/Core/Ref.h"

#include <string>

namespace Vorna {

class Scene;

// One line naming up to 20 of the scene's tagged entities, for replies that ask an agent to pick
// one: "Available entities: Cube (123), Light (456)", ", ..." after the twentieth when there are
// more, " (none)" when there are none; empty without a scene. No line feed ends it. Main thread.
std::string FormatEntityList(Ref<Scene> scene);

} // namespace Vorna
