#pragma once

#include "Vorna/ImGui/ImGuiCalls.h"

#include <string_view>

namespace Vorna {

// The fill colour of a stand-in window: the low three bytes of the id's Identifier hash as red,
// green and blue, so a screenshot tells the stand-ins apart.
WindowColour PlaceholderColour(std::string_view id);

// Draws a stand-in window titled `name` (keyed by `id`) filled with the id's colour, handing it
// `isOpen` for its close button. Nothing while closed or without an ImGui frame. Main thread.
void DrawPlaceholderWindow(std::string_view name, std::string_view id, bool& isOpen);

} // namespace Vorna
